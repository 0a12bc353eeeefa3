/*
 * Turns a panel shot into the ordered JSON that the page and the tests read, and JSON into text.
 * StateJson copies the shot's state key by key and uses two local helpers: one formats the sign's
 * clock at the shot's virtual time, and one turns stored variable bytes into readable text.
 * FrameJson packs each LED into one digit of a single string.
 */
#include "sim/panel/panel_json.h"

#include <cstdio>

#include "display/civil_time.h"
#include "platform/gbk.h"
#include "sim/panel/frame_sink.h"

namespace sim {
namespace {

// A variable's GBK text as UTF-8; bytes that are not GBK as hex.
std::string VariableText(const std::vector<std::uint8_t>& bytes)
{
    // The GBK conversion is tried first, and the hex dump is only the fallback when it fails.
    const platform::TextConversion text = platform::GbkToUtf8(std::string(bytes.begin(), bytes.end()));
    if (text.ok()) return text.bytes;
    std::string hex;
    char buffer[4];
    for (std::uint8_t b : bytes) {
        // Each byte gives two uppercase hex digits and a space, so {0x81, 0x20} becomes "81 20 "
        // with a trailing space. Four chars hold those three and the terminator.
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        hex += buffer;
    }
    return hex;
}

std::string ClockText(const display::SignClock& clock, long long virtualMs)
{
    // The clock's set value plus the virtual time passed since it was set. With epochMs 1000000,
    // atMs 500 and virtualMs 2500, this is 1002000 ms.
    const long long ms = clock.epochMs + (virtualMs - clock.atMs);
    // This floors instead of truncating toward zero, so -1 ms gives second -1 rather than 0.
    const display::CivilTime t = display::CivilOfSeconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

}  // namespace

PanelJson StateJson(const PanelService::Shot& shot, bool frozen)
{
    const display::PanelState& s = shot.state;
    PanelJson json;
    // Null when nothing plays.
    json["running"] = shot.playing.fileId ? PanelJson(*shot.playing.fileId) : PanelJson(nullptr);
    json["source"] = display::PlaySourceName(shot.playing.source);
    json["power"] = s.power;
    // With auto brightness on, the stored level is not reported; 7 is.
    json["brightness"] = s.autoBrightness ? 7 : s.brightnessLevel;
    json["brightness_auto"] = s.autoBrightness;
    json["clock"] = ClockText(s.clock, shot.virtualMs);
    json["stid"] = s.shownId.has_value();
    json["virtual_ms"] = shot.virtualMs;
    json["frozen"] = frozen;
    json["panel"] = {{"width", shot.frame.width}, {"height", shot.frame.height}};
    PanelJson ram = PanelJson::array();
    for (const auto& variable : s.ramVariables) ram.push_back(VariableText(variable));
    PanelJson flash = PanelJson::object();
    for (std::size_t i = 0; i < s.flashVariables.size(); ++i) {
        // Only non-empty flash variables appear, keyed by their index, so gaps are skipped. RAM
        // variables are all listed in order.
        if (!s.flashVariables[i].empty()) flash[std::to_string(i)] = VariableText(s.flashVariables[i]);
    }
    json["variables"] = {{"ram", std::move(ram)}, {"flash", std::move(flash)}};
    json["problems"] = shot.playing.problems;
    return json;
}

PanelJson FrameJson(const display::LedFrame& frame)
{
    std::string leds;
    leds.reserve(frame.leds.size());
    for (display::LedColour led : frame.leds) leds += LedDigit(led);
    return {{"w", frame.width}, {"h", frame.height}, {"b", frame.brightness}, {"leds", std::move(leds)}};
}

std::string JsonText(const PanelJson& json)
{
    // An indent of -1 gives one line, and the replace handler stops invalid UTF-8 from throwing
    // during the dump.
    return json.dump(-1, ' ', false, PanelJson::error_handler_t::replace);
}

}  // namespace sim
