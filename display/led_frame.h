#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display {

// The seven colours a sign's LEDs light in (red, green and blue dies on or off),
// and Off for a dark LED. The values are the dies: bit 0 red, bit 1 green, bit 2 blue.
enum class LedColour : std::uint8_t {
    Off = 0,
    Red = 1,
    Green = 2,
    Yellow = 3,
    Blue = 4,
    Pink = 5,
    Cyan = 6,
    White = 7
};

// Brightness in eighths: the sign's levels 0 to 7 light at 1/8 to 8/8.
inline constexpr int kFullBrightness = 8;

// What the panel shows at one moment: W x H LEDs, rows top first, each dark or lit
// in one colour, all at one brightness.
struct LedFrame {
    int width = 0;
    int height = 0;
    int brightness = kFullBrightness;  // 0 (dark) to 8 (full)
    std::vector<LedColour> leds;

    LedFrame() = default;
    LedFrame(int w, int h)
        : width(w), height(h), leds(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    {
    }

    LedColour At(int x, int y) const
    {
        return leds[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
    void Set(int x, int y, LedColour colour)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        leds[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            colour;
    }
    bool operator==(const LedFrame&) const = default;
};

// One LED's light as 8-bit red, green, blue: its colour's dies at the frame's brightness.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};
Rgb LitRgb(LedColour colour, int brightness);

// The frame as text, one character per LED and a line per row: '.' dark, else the
// colour's letter R G Y B P C W. Tests write their golden frames this way.
std::string FrameText(const LedFrame& frame);
char ColourLetter(LedColour colour);

}  // namespace display
