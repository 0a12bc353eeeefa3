/*
 * Converts LED colours to RGB at a brightness, and frames to the letter text that tests compare.
 */
#include "display/led_frame.h"

namespace display {

Rgb LitRgb(LedColour colour, int brightness)
{
    const int dies = static_cast<int>(colour);
    // Brightness 4 gives 255 * 4 / 8 = 127. Each die bit lights its channel at that level.
    const auto level = static_cast<std::uint8_t>(255 * brightness / kFullBrightness);
    return {(dies & 1) ? level : std::uint8_t{0}, (dies & 2) ? level : std::uint8_t{0},
            (dies & 4) ? level : std::uint8_t{0}};
}

char ColourLetter(LedColour colour)
{
    static constexpr char kLetters[] = ".RGYBPCW";
    // Masking with 7 keeps the index inside the eight letters.
    return kLetters[static_cast<int>(colour) & 7];
}

std::string FrameText(const LedFrame& frame)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(frame.width + 1) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) text += ColourLetter(frame.At(x, y));
        text += '\n';
    }
    return text;
}

}  // namespace display
