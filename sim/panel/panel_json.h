#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sim/panel/panel_service.h"

namespace sim {

// The keys in the order the page and the tests read them.
using PanelJson = nlohmann::ordered_json;

// The state the panel page shows and tests read: running (file id or null), source,
// power, brightness (0-7) and brightness_auto, clock (ISO text of the sign's clock),
// stid, virtual_ms, frozen, variables and the options the panel did not understand.
PanelJson StateJson(const PanelService::Shot& shot, bool frozen);

// A frame for the page: {"w":W,"h":H,"b":eighths,"leds":"..."} with one digit 0-7
// per LED, the colour's dies (bit 0 red, bit 1 green, bit 2 blue).
PanelJson FrameJson(const display::LedFrame& frame);

// The text of a JSON value; text that is not UTF-8 goes out with U+FFFD in its place.
std::string JsonText(const PanelJson& json);

}  // namespace sim
