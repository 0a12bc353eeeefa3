#include "sim/panel/frame_sink.h"

#include "panel_files/led_png.h"

namespace sim {

std::array<display::Rgb, kLedPaletteSize> LedPalette()
{
    std::array<display::Rgb, kLedPaletteSize> palette{};
    for (int level = 0; level <= display::kFullBrightness; ++level) {
        for (int colour = 0; colour < 8; ++colour) {
            const auto led = static_cast<display::LedColour>(colour);
            palette[static_cast<std::size_t>(LedIndex(led, level))] = display::LitRgb(led, level);
        }
    }
    return palette;
}

std::string PngFrame::Add(const display::LedFrame& frame)
{
    const std::vector<std::uint8_t> png = panel_files::LedFramePng(frame);
    png_.assign(png.begin(), png.end());
    return {};
}

}  // namespace sim
