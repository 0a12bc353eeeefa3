#pragma once

#include <array>
#include <string>

#include "display/led_frame.h"

namespace sim {

// The one look of the panel's LEDs in every picture made of it (the PNG, the GIF,
// the page's frames, the tests' text grid): an LED is its colour's dies at the
// frame's brightness (display::LitRgb), its letter display::ColourLetter. Pictures
// with a palette number an LED brightness * 8 + dies.
inline constexpr int kLedPaletteSize = 128;  // the nine levels' 72 entries, to a power of two
inline int LedIndex(display::LedColour colour, int brightness)
{
    return brightness * 8 + static_cast<int>(colour);
}
std::array<display::Rgb, kLedPaletteSize> LedPalette();
// An LED as the page's frames write it: its dies as one digit 0-7.
inline char LedDigit(display::LedColour colour) { return static_cast<char>('0' + static_cast<int>(colour)); }

// Where the panel's frames go, one after another: each output is an adapter that
// turns them into its picture.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // An error message, empty when the frame was taken.
    virtual std::string Add(const display::LedFrame& frame) = 0;
    // Ends what the frames make; an error message, empty on success.
    virtual std::string Finish() { return {}; }
};

// The latest frame as a PNG of one pixel per LED (/panel.png).
class PngFrame : public FrameSink {
public:
    std::string Add(const display::LedFrame& frame) override;
    const std::string& Bytes() const { return png_; }

private:
    std::string png_;
};

}  // namespace sim
