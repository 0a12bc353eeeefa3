#pragma once

#include <string>
#include <vector>

#include "sim/display/led_frame.h"

namespace sim {

// Writes frames as an animated GIF (giflib), each LED a dot of `dot` pixels with a
// dark gap, each frame shown for delayMs; the animation loops. An error message,
// empty on success.
std::string WritePanelGif(const std::string& path, const std::vector<display::LedFrame>& frames, int delayMs,
                          int dot = 4);

}  // namespace sim
