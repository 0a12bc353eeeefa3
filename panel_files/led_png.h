#pragma once

#include <cstdint>
#include <vector>

#include "display/led_frame.h"

namespace panel_files {

// A frame of the panel as a PNG of one pixel per LED, each LED its colour's dies at
// the frame's brightness (display::LitRgb): signsim's /panel.png and the fleet's
// previews are this one picture.
std::vector<std::uint8_t> LedFramePng(const display::LedFrame& frame);

}  // namespace panel_files
