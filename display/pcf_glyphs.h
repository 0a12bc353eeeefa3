#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/glyph_font.h"

namespace display {

// An X11 PCF font (the bytes as stored, or gzip-compressed as .pcf.gz) read through
// FreeType, every glyph in a cell of the font's widest advance and deepest ascent and
// descent; nullopt with a message when the bytes are no PCF font.
std::optional<GlyphFont> ReadPcfGlyphs(std::span<const std::uint8_t> bytes, std::string& error);
// Whether this build reads PCF fonts at all (the Windows one has no FreeType).
bool PcfGlyphsReadable();

}  // namespace display
