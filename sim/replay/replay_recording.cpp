/*
 * Reads a recording made of one flat JSON object per line. ObjectReader is a minimal parser for
 * objects of strings, numbers, null and booleans, with strict number syntax and few escapes.
 * ReadRecording turns each line into a RecordedExchange: it checks that "sent" is non-empty hex
 * and "reply" is hex or null, and that the times fall in range. A bad line is an error, except a
 * final line with no newline, which is dropped with a warning.
 */
#include "sim/replay/replay_recording.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <variant>

#include "sim/sign/hex_bytes.h"

namespace sim {
namespace {

// A value of the flat objects a recording holds: text, a number or null.
using Value = std::variant<std::monostate, std::string, double>;

class ObjectReader {
public:
    explicit ObjectReader(std::string_view text) : text_(text) {}

    // The object's keys and values; nullopt when the line is no flat JSON object.
    std::optional<std::map<std::string, Value>> Read()
    {
        std::map<std::string, Value> object;
        if (!Take('{')) return std::nullopt;
        // The empty object {} is accepted.
        if (Take('}')) return End(object);
        do {
            auto key = String();
            if (!key || !Take(':')) return std::nullopt;
            auto value = ReadValue();
            if (!value) return std::nullopt;
            // For a repeated key, the later value wins.
            object[*key] = std::move(*value);
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return End(object);
    }

private:
    std::optional<std::map<std::string, Value>> End(std::map<std::string, Value>& object)
    {
        Blanks();
        // Any non-blank text after the closing brace rejects the line.
        if (at_ != text_.size()) return std::nullopt;
        return std::move(object);
    }
    void Blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    bool Take(char c)
    {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    std::optional<std::string> String()
    {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                // A backslash at the end of the text rejects the line.
                if (at_ >= text_.size()) return std::nullopt;
                c = text_[at_++];
                if (c != '"' && c != '\\' && c != '/') return std::nullopt;
            }
            out += c;
        }
        // A string with no closing quote rejects the line.
        if (at_ >= text_.size()) return std::nullopt;
        ++at_;
        return out;
    }
    std::optional<Value> ReadValue()
    {
        Blanks();
        if (at_ < text_.size() && text_[at_] == '"') {
            auto text = String();
            if (!text) return std::nullopt;
            return Value(std::move(*text));
        }
        if (text_.substr(at_, 4) == "null") {
            at_ += 4;
            return Value();
        }
        // Booleans are read as null, so bytes() treats them as empty and time() as absent.
        if (text_.substr(at_, 4) == "true" || text_.substr(at_, 5) == "false") {
            at_ += text_[at_] == 't' ? 4 : 5;
            return Value();
        }
        const std::size_t length = JsonNumberLength();
        if (length == 0) return std::nullopt;
        double number = 0;
        const char* first = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, first + length, number);
        // The parse must use exactly the scanned length. "12.5e1", for example, gives 125.
        if (error != std::errc() || end != first + length) return std::nullopt;
        at_ += length;
        return Value(number);
    }
    // The length of the JSON number at the reader (-, digits without a leading zero,
    // a fraction, an exponent); 0 for anything else, such as nan, inf, +1, .5 or 0x10.
    std::size_t JsonNumberLength() const
    {
        std::size_t n = at_;
        const auto digit = [&](std::size_t k) {
            return k < text_.size() && text_[k] >= '0' && text_[k] <= '9';
        };
        const auto digits = [&] {
            const std::size_t from = n;
            while (digit(n)) ++n;
            return n > from;
        };
        if (n < text_.size() && text_[n] == '-') ++n;
        if (!digit(n)) return 0;
        // Only one digit follows a leading zero, so "01" scans as "0". The "1" left over then
        // makes the object fail.
        if (text_[n] == '0')
            ++n;
        else
            digits();
        if (n < text_.size() && text_[n] == '.') {
            ++n;
            // A dot needs at least one digit after it, so "1." is no number.
            if (!digits()) return 0;
        }
        if (n < text_.size() && (text_[n] == 'e' || text_[n] == 'E')) {
            ++n;
            if (n < text_.size() && (text_[n] == '+' || text_[n] == '-')) ++n;
            // An exponent needs digits after its optional sign, so "1e" or "1e+" is no number.
            if (!digits()) return 0;
        }
        return n - at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string Milliseconds(double ms)
{
    char text[32];
    // 15 significant digits: 0.1 prints as "0.1" and 1e20 as "1e+20".
    std::snprintf(text, sizeof text, "%.15g", ms);
    return text;
}

}  // namespace

std::optional<std::vector<RecordedExchange>> ReadRecording(std::istream& in, std::string& error,
                                                           std::string& warning)
{
    std::vector<RecordedExchange> exchanges;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but still counted, so line numbers in messages match the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A line without its newline at the end of the file is where a kill or a full
        // disk stopped the recorder; what it did write is the last exchange's start.
        const bool cut = in.eof();
        const auto fail = [&](const std::string& why) -> std::optional<std::vector<RecordedExchange>> {
            if (cut) {
                warning = "line " + std::to_string(number) + " of the recording is cut short and left out (" +
                          why + ")";
                // The exchanges read so far are returned, and the cut line is left out.
                return exchanges;
            }
            error = "line " + std::to_string(number) + " of the recording: " + why;
            return std::nullopt;
        };
        const auto object = ObjectReader(line).Read();
        if (!object) return fail("not a JSON object of texts and numbers");
        const auto bytes = [&](const char* key) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = object->find(key);
            // A missing or null value means no bytes. For "reply", that makes the reply silent.
            if (it == object->end() || std::holds_alternative<std::monostate>(it->second))
                return std::vector<std::uint8_t>{};
            const auto* text = std::get_if<std::string>(&it->second);
            if (!text) return std::nullopt;
            // Text made only of spaces also means no bytes.
            if (text->find_first_not_of(' ') == std::string::npos) return std::vector<std::uint8_t>{};
            return ParseHexBytes(*text);
        };
        const auto time = [&](const char* key) -> std::optional<double> {
            const auto it = object->find(key);
            if (it == object->end()) return std::nullopt;
            // A time given as text or null counts as absent.
            if (const auto* ms = std::get_if<double>(&it->second)) return *ms;
            return std::nullopt;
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
            // The negated range test also rejects NaN. A value such as -1 fails with the line's
            // number.
            if (ms && !(*ms >= 0 && *ms <= kLongestRecordedDelayMs))
                return fail("\"" + std::string(key) + "\" is " + Milliseconds(*ms) + " ms, outside 0 to " +
                            Milliseconds(kLongestRecordedDelayMs));
        }
        exchanges.push_back(std::move(exchange));
    }
    return exchanges;
}

}  // namespace sim
