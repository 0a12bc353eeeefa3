/*
 * Turns recorded exchanges into JSON lines and reads them back. WriteRecordLine hex-encodes the
 * sent and reply bytes and rounds the times. ReadRecording parses each non-blank line with
 * nlohmann::json without exceptions and checks that it is a flat object. It then takes the hex
 * fields and times and range-checks the times. A bad line ends the read with an error, except a
 * bad last line lacking its newline, which ends it with a warning and the exchanges read so far.
 */
#include "protocol/content/exchange_recording.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "protocol/frame_text.h"
#include "protocol/hex_byte.h"

namespace protocol::content {
namespace {

// "7E 01 FE": upper-case pairs, one space between.
std::string HexPairs(const std::vector<std::uint8_t>& bytes)
{
    std::string text = HexText(bytes);
    // Drops the last character of HexText's output; an empty text stays as it is.
    if (!text.empty()) text.pop_back();
    return text;
}

nlohmann::ordered_json Time(const std::optional<double>& ms)
{
    if (!ms) return nullptr;
    // Rounded to three decimals, so 3.14159 ms is written as 3.142.
    return std::round(*ms * 1000) / 1000;
}

std::string Milliseconds(double ms)
{
    char text[32];
    // %.15g prints up to fifteen significant digits without trailing zeros: 60000 prints as 60000,
    // 1e300 as 1e+300.
    std::snprintf(text, sizeof text, "%.15g", ms);
    return text;
}

// A recording holds flat objects of texts, numbers, null and true or false.
bool IsFlatObject(const nlohmann::json& object)
{
    if (!object.is_object()) return false;
    for (const auto& [key, value] : object.items()) {
        if (value.is_object() || value.is_array() || value.is_binary()) return false;
        // A float that is not finite is refused here, so only finite times reach the range check
        // below.
        if (value.is_number_float() && !std::isfinite(value.get<double>())) return false;
    }
    return true;
}

}  // namespace

std::string WriteRecordLine(const RecordedExchange& exchange)
{
    nlohmann::ordered_json line;
    line["sent"] = HexPairs(exchange.sent);
    line["reply"] = exchange.reply.empty() ? nlohmann::ordered_json(nullptr)
                                           : nlohmann::ordered_json(HexPairs(exchange.reply));
    line["firstByteMs"] = Time(exchange.firstByteMs);
    line["completeMs"] = Time(exchange.completeMs);
    return line.dump();
}

std::optional<std::vector<RecordedExchange>> ReadRecording(std::istream& in, std::string& error,
                                                           std::string& warning)
{
    std::vector<RecordedExchange> exchanges;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lines of only spaces, tabs and carriage returns are skipped, though they still count in
        // the line number.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A line without its newline at the end of the file is where a kill or a full
        // disk stopped the recorder; what it did write is the last exchange's start.
        const bool cut = in.eof();
        const auto fail = [&](const std::string& why) -> std::optional<std::vector<RecordedExchange>> {
            if (cut) {
                warning = "line " + std::to_string(number) + " of the recording is cut short and left out (" +
                          why + ")";
                return exchanges;
            }
            error = "line " + std::to_string(number) + " of the recording: " + why;
            return std::nullopt;
        };
        // The last argument turns exceptions off: a parse error gives a discarded value instead of
        // throwing.
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (object.is_discarded() || !IsFlatObject(object))
            return fail("not a JSON object of texts and numbers");
        const auto bytes = [&](const char* key) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = object.find(key);
            // A missing, null or boolean field reads as no bytes, while a number or any other
            // non-text gives nullopt and fails the line.
            if (it == object.end() || it->is_null() || it->is_boolean()) return std::vector<std::uint8_t>{};
            if (!it->is_string()) return std::nullopt;
            const std::string& text = it->get_ref<const std::string&>();
            // A text of spaces only also reads as no bytes, which for "reply" means no reply came
            // and for "sent" fails the line.
            if (text.find_first_not_of(' ') == std::string::npos) return std::vector<std::uint8_t>{};
            return ParseHexBytes(text);
        };
        const auto time = [&](const char* key) -> std::optional<double> {
            const auto it = object.find(key);
            // A time that is missing, null or not a JSON number, even a text like "3.1", is kept
            // as unmeasured rather than refused.
            if (it == object.end() || !it->is_number()) return std::nullopt;
            return it->get<double>();
        };
        RecordedExchange exchange;
        const auto sent = bytes("sent");
        const auto reply = bytes("reply");
        if (!sent || sent->empty()) return fail("\"sent\" wants the request's bytes as hex text");
        if (!reply) return fail("\"reply\" wants hex text or null");
        exchange.sent = *sent;
        exchange.reply = *reply;
        exchange.firstByteMs = time("firstByteMs");
        exchange.completeMs = time("completeMs");
        for (const auto& [key, ms] :
             {std::pair{"firstByteMs", exchange.firstByteMs}, std::pair{"completeMs", exchange.completeMs}}) {
            // The negated test also catches values the comparisons cannot order; 60000.5 fails
            // with "is 60000.5 ms, outside 0 to 60000".
            if (ms && !(*ms >= 0 && *ms <= kLongestRecordedDelayMs))
                return fail("\"" + std::string(key) + "\" is " + Milliseconds(*ms) + " ms, outside 0 to " +
                            Milliseconds(kLongestRecordedDelayMs));
        }
        exchanges.push_back(std::move(exchange));
    }
    // The loop ends when getline stops, with every exchange gathered; an input of blank lines only
    // gives an empty list.
    return exchanges;
}

}  // namespace protocol::content
