/*
 * Turns the panel's LEDs into colours: a palette indexed by LedIndex, and a sink that keeps the
 * latest frame as PNG bytes.
 */
#include "sim/panel/frame_sink.h"

#include "sim/files/png_file.h"

namespace sim {

std::array<display::Rgb, kLedPaletteSize> LedPalette()
{
    std::array<display::Rgb, kLedPaletteSize> palette{};
    // Each level and colour lands at level * 8 + colour, so level 2 with colour 5 fills entry 21;
    // entries past the last level keep their zero value.
    for (int level = 0; level <= display::kFullBrightness; ++level) {
        for (int colour = 0; colour < 8; ++colour) {
            const auto led = static_cast<display::LedColour>(colour);
            palette[static_cast<std::size_t>(LedIndex(led, level))] = display::LitRgb(led, level);
        }
    }
    return palette;
}

// Each call replaces png_ with the newest frame and returns no error.
std::string PngFrame::Add(const display::LedFrame& frame)
{
    RgbPicture picture{frame.width, frame.height, {}};
    picture.rgb.reserve(frame.leds.size() * 3);
    for (display::LedColour led : frame.leds) {
        const display::Rgb rgb = display::LitRgb(led, frame.brightness);
        picture.rgb.insert(picture.rgb.end(), {rgb.r, rgb.g, rgb.b});
    }
    const std::vector<std::uint8_t> png = EncodePng(picture);
    png_.assign(png.begin(), png.end());
    return {};
}

}  // namespace sim
