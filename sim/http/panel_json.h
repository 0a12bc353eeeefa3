#pragma once

#include <string>

#include "sim/panel/panel_service.h"

namespace sim {

// The state the panel page shows and tests read: running (file id or null), source,
// power, brightness (0-7) and brightness_auto, clock (ISO text of the sign's clock),
// stid, virtual_ms, frozen, variables and the options the panel did not understand.
std::string StateJson(const PanelService::Shot& shot, bool frozen);

// A frame for the page: {"w":W,"h":H,"b":eighths,"leds":"..."} with one digit 0-7
// per LED, the colour's dies (bit 0 red, bit 1 green, bit 2 blue).
std::string FrameJson(const display::LedFrame& frame);

}  // namespace sim
