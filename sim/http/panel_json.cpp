/*
 * Turns a panel shot into hand-built JSON text for /state.json and the event stream. StateJson
 * gives what the sign plays, its settings, clock, variables and problems. FrameJson gives the LEDs
 * as one digit each.
 */
#include "sim/http/panel_json.h"

#include <cstdio>

#include "display/civil_time.h"
#include "platform/gbk.h"

namespace sim {
namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        // Only quote, backslash and control bytes are escaped. Bytes from 0x80 pass as they are,
        // so UTF-8 text stays whole.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A variable's GBK text as UTF-8; bytes that are not GBK as hex.
std::string VariableText(const std::vector<std::uint8_t>& bytes)
{
    const platform::TextConversion text = platform::GbkToUtf8(std::string(bytes.begin(), bytes.end()));
    if (text.ok()) return text.bytes;
    std::string hex;
    char buffer[4];
    for (std::uint8_t b : bytes) {
        // Three characters and a terminator fill the buffer: {0x81, 0x41} gives "81 41 ", trailing
        // space included.
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        hex += buffer;
    }
    return hex;
}

std::string ClockText(const display::SignClock& clock, long long virtualMs)
{
    // clock.epochMs was the sign's time at virtual time atMs, so the time now adds what has passed
    // since.
    const long long ms = clock.epochMs + (virtualMs - clock.atMs);
    // This rounds down, not toward zero: -1 ms gives second -1, not 0.
    const display::CivilTime t = display::CivilOfSeconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

}  // namespace

std::string StateJson(const PanelService::Shot& shot, bool frozen)
{
    const display::PanelState& s = shot.state;
    std::string json = "{";
    // A shot with no file playing gives null.
    json +=
        "\"running\":" + (shot.playing.fileId ? std::to_string(*shot.playing.fileId) : std::string("null"));
    json += ",\"source\":" + Quoted(display::PlaySourceName(shot.playing.source));
    json += std::string(",\"power\":") + (s.power ? "true" : "false");
    // Auto brightness is reported as level 7.
    json += ",\"brightness\":" + std::to_string(s.autoBrightness ? 7 : s.brightnessLevel);
    json += std::string(",\"brightness_auto\":") + (s.autoBrightness ? "true" : "false");
    json += ",\"clock\":" + Quoted(ClockText(s.clock, shot.virtualMs));
    json += std::string(",\"stid\":") + (s.shownId ? "true" : "false");
    json += ",\"virtual_ms\":" + std::to_string(shot.virtualMs);
    json += std::string(",\"frozen\":") + (frozen ? "true" : "false");
    json += ",\"panel\":{\"width\":" + std::to_string(shot.frame.width) +
            ",\"height\":" + std::to_string(shot.frame.height) + "}";
    json += ",\"variables\":{\"ram\":[";
    for (std::size_t i = 0; i < s.ramVariables.size(); ++i)
        json += (i ? "," : "") + Quoted(VariableText(s.ramVariables[i]));
    json += "],\"flash\":{";
    bool first = true;
    for (std::size_t i = 0; i < s.flashVariables.size(); ++i) {
        // Empty flash slots are left out, and the rest are keyed by their index as text, such as
        // "3".
        if (s.flashVariables[i].empty()) continue;
        json +=
            (first ? "" : ",") + Quoted(std::to_string(i)) + ":" + Quoted(VariableText(s.flashVariables[i]));
        first = false;
    }
    json += "}},\"problems\":[";
    for (std::size_t i = 0; i < shot.playing.problems.size(); ++i)
        json += (i ? "," : "") + Quoted(shot.playing.problems[i]);
    return json + "]}";
}

std::string FrameJson(const display::LedFrame& frame)
{
    std::string leds;
    leds.reserve(frame.leds.size());
    // Colour 3 becomes the character '3'.
    for (display::LedColour led : frame.leds) leds += static_cast<char>('0' + static_cast<int>(led));
    return "{\"w\":" + std::to_string(frame.width) + ",\"h\":" + std::to_string(frame.height) +
           ",\"b\":" + std::to_string(frame.brightness) + ",\"leds\":\"" + leds + "\"}";
}

}  // namespace sim
