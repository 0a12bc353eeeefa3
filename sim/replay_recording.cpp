/*
 * Reads a bench recording, one flat JSON object per line, into a list of RecordedExchange values.
 * ObjectReader walks a single line with a forward-only cursor and yields a map from keys to text,
 * a number or null. ReadRecording takes "sent" and "reply" from that map as hex bytes and
 * "firstByteMs" and "completeMs" as optional times. Lines holding only blanks are skipped, and the
 * first bad line stops the read, leaving a message with its line number in `error`.
 */
#include "sim/replay_recording.h"

#include <charconv>
#include <map>
#include <variant>

#include "sim/hex_bytes.h"

namespace sim {
namespace {

// A value of the flat objects a recording holds: text, a number or null.
using Value = std::variant<std::monostate, std::string, double>;

// Parses one line; the cursor `at_` never moves back, so each reader is meant for a single call to
// Read.
class ObjectReader {
public:
    explicit ObjectReader(std::string_view text) : text_(text) {}

    // The object's keys and values; nullopt when the line is no flat JSON object.
    std::optional<std::map<std::string, Value>> Read()
    {
        std::map<std::string, Value> object;
        if (!Take('{')) return std::nullopt;
        // An empty object "{}" is accepted, but it must still be the whole line.
        if (Take('}')) return End(object);
        do {
            auto key = String();
            if (!key || !Take(':')) return std::nullopt;
            auto value = ReadValue();
            if (!value) return std::nullopt;
            // A key given twice keeps its last value, because the assignment overwrites the first.
            object[*key] = std::move(*value);
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return End(object);
    }

private:
    // Only blanks may follow the closing brace: "{} x" fails, while "{}" followed by a trailing CR
    // passes.
    std::optional<std::map<std::string, Value>> End(std::map<std::string, Value>& object)
    {
        Blanks();
        if (at_ != text_.size()) return std::nullopt;
        return std::move(object);
    }
    // Skips spaces, tabs and CR; the CR covers CRLF line ends, which std::getline leaves in the
    // line.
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
                if (at_ >= text_.size()) return std::nullopt;
                c = text_[at_++];
                if (c != '"' && c != '\\' && c != '/') return std::nullopt;
            }
            out += c;
        }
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
        // true and false are consumed but kept as null, so under "reply" they read as an empty
        // reply, under a time as no time, and under "sent" they fail the line.
        if (text_.substr(at_, 4) == "null") {
            at_ += 4;
            return Value();
        }
        if (text_.substr(at_, 4) == "true" || text_.substr(at_, 5) == "false") {
            at_ += text_[at_] == 't' ? 4 : 5;
            return Value();
        }
        // Whatever std::from_chars cannot read as a double fails the line; the number ends where
        // the parse stops, so the next character must lead to ',' or '}'.
        double number = 0;
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
        if (error != std::errc()) return std::nullopt;
        at_ = static_cast<std::size_t>(end - text_.data());
        return Value(number);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Returns every exchange in file order, or nullopt after writing the reason to `error`;
// `exchanges` is dropped on failure.
std::optional<std::vector<RecordedExchange>> ReadRecording(std::istream& in, std::string& error)
{
    std::vector<RecordedExchange> exchanges;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are still counted, so the number in a message matches the line in the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto object = ObjectReader(line).Read();
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + " of the recording: " + why;
            return std::nullopt;
        };
        if (!object) return fail("not a JSON object of texts and numbers");
        // A missing or null key gives no bytes, text of spaces alone gives no bytes, a number
        // fails, and other text goes to ParseHexBytes, whose nullopt also fails.
        const auto bytes = [&](const char* key) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = object->find(key);
            if (it == object->end() || std::holds_alternative<std::monostate>(it->second))
                return std::vector<std::uint8_t>{};
            const auto* text = std::get_if<std::string>(&it->second);
            if (!text) return std::nullopt;
            if (text->find_first_not_of(' ') == std::string::npos) return std::vector<std::uint8_t>{};
            return ParseHexBytes(*text);
        };
        // Only a number counts as a time; a missing key, null or text gives nullopt, with no
        // error.
        const auto time = [&](const char* key) -> std::optional<double> {
            const auto it = object->find(key);
            if (it == object->end()) return std::nullopt;
            if (const auto* ms = std::get_if<double>(&it->second)) return *ms;
            return std::nullopt;
        };
        RecordedExchange exchange;
        const auto sent = bytes("sent");
        const auto reply = bytes("reply");
        // "sent" must hold at least one byte, while "reply" may be empty, missing or null.
        if (!sent || sent->empty()) return fail("\"sent\" wants the request's bytes as hex text");
        if (!reply) return fail("\"reply\" wants hex text or null");
        exchange.sent = *sent;
        exchange.reply = *reply;
        exchange.firstByteMs = time("firstByteMs");
        exchange.completeMs = time("completeMs");
        exchanges.push_back(std::move(exchange));
    }
    return exchanges;
}

}  // namespace sim
