#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "display/civil_time.h"
#include "display/panel_fonts.h"
#include "display/play_options.h"

namespace display {

// What the markup of a text reads: the sign's clock and its string variables.
struct TextContext {
    CivilTime clock;
    std::span<const std::vector<std::uint8_t>> ramVariables;
    std::span<const std::vector<std::uint8_t>> flashVariables;
};

// A text laid out on one line: each piece a glyph drawn into a cell of the
// piece's size (scaled when the glyph's own size differs) or an icon's frame.
struct LaidText {
    struct Piece {
        const Glyph* glyph = nullptr;  // null: the frame of an icon cell
        int x = 0;
        int width = 0;
        int height = 0;
        LedColour colour = LedColour::Red;
    };
    int width = 0;
    int height = 0;  // pieces stand on the line's bottom
    std::vector<Piece> pieces;
};

// The text's GBK bytes with their markup: [FCn] colours, the clock fields [DY] [Dl]
// [Dd] [DHH] [DMM] [DSS] [DH] [DM] [DS] [DW], variables [Cvn] and [CVn], brace codes
// as icon cells with their number; other markup is drawn as typed, and bytes that
// are not GBK as the replacement character.
LaidText LayOutText(std::span<const std::uint8_t> bytes, const PlayOptions& options,
                    const TextContext& context, const PanelFonts& fonts);

// Plain characters without markup, in one font size and colour.
LaidText LayOutPlain(const std::u32string& text, FontSize size, LedColour colour, const PanelFonts& fonts);

}  // namespace display
