#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/action_effects.h"
#include "display/led_frame.h"
#include "display/panel_fonts.h"
#include "display/panel_state.h"
#include "display/play_options.h"
#include "display/vocabulary.h"

namespace display {

// Where what plays comes from: event mode over the RAM play table over the flash
// play table over the first program that is not hidden.
enum class PlaySource { None, Default, Ram, Flash, Event };
const char* PlaySourceName(PlaySource source);  // "none", "default", "ram", "flash", "event"

struct Playing {
    PlaySource source = PlaySource::None;
    std::optional<std::uint16_t> fileId;  // the program on the panel now
    std::vector<std::string> problems;    // options of that program the panel could not read
};

// What the panel shows at a virtual time: its LEDs and what plays on them.
struct PanelView {
    LedFrame frame;
    Playing playing;
};

// The panel: a pure function of the sign's state and a virtual time. The timing of
// every action is the README's timing table.
class PanelModel {
public:
    static constexpr int kMinHoldMs = 1000;
    static constexpr int kFlashHalfMs = 500;
    static constexpr int kPictureRunMs = 3000;
    static constexpr int kTwinkleSteps = 8;  // LED steps between two twinkle patterns

    PanelModel(int width, int height, Vocabulary vocabulary, std::shared_ptr<const PanelFonts> fonts);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Vocabulary& Words() const { return vocabulary_; }

    // The frame and what plays at one virtual time, worked out together.
    PanelView Render(const PanelState& state, long long virtualMs) const;
    // What plays alone (the same as Render's).
    Playing WhatPlays(const PanelState& state, long long virtualMs) const;

private:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Slot {
        std::uint16_t fileId = 0;
        long long localMs = 0;  // time into this program
    };
    std::vector<std::uint16_t> Order(const PanelState& state, PlaySource& source) const;
    std::optional<Slot> Current(const PanelState& state, const std::vector<std::uint16_t>& ids,
                                PlaySource source, long long elapsedMs) const;
    long long RunMs(const PanelState& state, const ProgramView& program, const Rect& rect) const;
    void DrawProgram(LedFrame& frame, const PanelState& state, const ProgramView& program, const Rect& rect,
                     long long localMs, long long virtualMs) const;
    void DrawText(LedFrame& frame, const PanelState& state, std::span<const std::uint8_t> text,
                  const PlayOptions& options, const Rect& rect, long long localMs, long long virtualMs) const;
    void DrawEvent(LedFrame& frame, const PanelState& state, const EventView& event,
                   long long virtualMs) const;
    Rect AreaRect(const Area& area) const;

    int width_;
    int height_;
    Vocabulary vocabulary_;
    std::shared_ptr<const PanelFonts> fonts_;
};

}  // namespace display
