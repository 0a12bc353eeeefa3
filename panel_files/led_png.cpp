/*
 * Turns an LED frame into PNG bytes, one RGB pixel per LED lit at the frame's brightness, in the
 * order of frame.leds.
 */
#include "panel_files/led_png.h"

#include "panel_files/png_file.h"

namespace panel_files {

std::vector<std::uint8_t> LedFramePng(const display::LedFrame& frame)
{
    RgbPicture picture{frame.width, frame.height, {}};
    picture.rgb.reserve(frame.leds.size() * 3);
    for (display::LedColour led : frame.leds) {
        const display::Rgb rgb = display::LitRgb(led, frame.brightness);
        picture.rgb.insert(picture.rgb.end(), {rgb.r, rgb.g, rgb.b});
    }
    // Empty unless leds holds exactly width times height entries, since EncodePng checks the size.
    return EncodePng(picture);
}

}  // namespace panel_files
