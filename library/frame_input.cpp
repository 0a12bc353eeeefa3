/*
 * Parses the text of FrameInput.dat once and serves frames from it without copying values. The
 * constructor walks the text line by line, keeps only the first [Output] section, and records
 * views into the held text: one for the frame count and one for each frame's LONG and DATA values,
 * indexed by frame number. Count and Frame trim, unquote and convert those raw views on every
 * call. DataTextToBytes turns a frame's hex text into bytes, capped at the length its LONG value
 * gives.
 */
#include "library/frame_input.h"

#include <algorithm>
#include <cstdio>

#include "library/library_files.h"
#include "platform/atomic_file.h"
#include "platform/profile_text.h"
#include "protocol/hex_byte.h"

namespace signlink {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Only A-Z in text is folded to lower case, so `lower` must already be lower case or nothing
// matches.
bool SameLetters(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// The frame number of a key "0042_LONG" or "0042_DATA" (either case), and which.
struct FrameKey {
    int number = 0;
    bool data = false;
};

std::optional<FrameKey> ReadFrameKey(std::string_view key)
{
    // Needs exactly four decimal digits, an underscore and four letters: "0042_data" gives number
    // 42 with data true, while "42_DATA" or "00042_DATA" is refused.
    if (key.size() != 9 || key[4] != '_') return std::nullopt;
    int number = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        number = number * 10 + (key[i] - '0');
    }
    if (SameLetters(key.substr(5), "long")) return FrameKey{number, false};
    if (SameLetters(key.substr(5), "data")) return FrameKey{number, true};
    return std::nullopt;
}

// A value by the library's rules, without a copy: trimmed, unquoted, "@" absent.
std::optional<std::string_view> ValueView(std::string_view raw)
{
    std::string_view text = platform::TrimBlanks(raw);
    // Quotes are looked for only after trimming, and only one surrounding pair is removed; a lone
    // '"' stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text == "@") return std::nullopt;
    return text;
}

}  // namespace

FrameInput::FrameInput(std::string content) : content_(std::move(content))
{
    std::string_view rest = content_;
    // active: whether key lines are being kept right now.
    bool active = false;  // inside the first [Output] section
    // Records whether any [Output] header has been met, so that a second [Output] section is not
    // taken as active.
    bool seen = false;
    // Grows the vector so the frame number fits, leaving the skipped slots nullopt; a repeated key
    // keeps its first value. For example, "9999_LONG" alone makes 10000 slots.
    auto keep = [](std::vector<std::optional<std::string_view>>& values, int number, std::string_view value) {
        if (values.size() <= static_cast<std::size_t>(number))
            values.resize(static_cast<std::size_t>(number) + 1);
        if (!values[static_cast<std::size_t>(number)]) values[static_cast<std::size_t>(number)] = value;
    };
    while (!rest.empty()) {
        const std::string_view line = platform::TakeLine(rest).body;
        const platform::ProfileLine read = platform::ReadProfileLine(line);
        if (read.kind == platform::ProfileLine::Kind::Section) {
            const bool output = SameLetters(read.name, "output");
            // A header of any other name also ends the active section.
            active = output && !seen;
            seen = seen || output;
            continue;
        }
        if (!active || read.kind != platform::ProfileLine::Kind::Key) continue;
        const std::string_view key = read.name;
        // The raw value runs from valueAt to the end of the line, untrimmed; ValueView trims it
        // when it is read.
        const std::string_view value = line.substr(read.valueAt);
        if (const auto frame = ReadFrameKey(key)) {
            keep(frame->data ? data_ : lengths_, frame->number, value);
        } else if (SameLetters(key, "frames") && !frames_) {
            frames_ = value;
        }
    }
}

FrameInput FrameInput::Load(const std::string& path)
{
    // An empty text finds no section, so Count and every Frame give nullopt.
    return FrameInput(platform::ReadWholeFile(path).value_or(std::string()));
}

std::string FrameNumber(int k)
{
    char text[16];
    // A number above 9999 gives five digits and a negative number gives a sign, and ReadFrameKey
    // reads neither back.
    std::snprintf(text, sizeof text, "%04d", k);
    return text;
}

std::optional<std::vector<std::uint8_t>> DataTextToBytes(std::string_view text, std::size_t maxBytes)
{
    std::vector<std::uint8_t> out;
    // Two characters per byte at most; the reserve never exceeds maxBytes.
    out.reserve(std::min(maxBytes, text.size() / 2 + 1));
    std::size_t at = 0;
    // Once maxBytes bytes are made, the rest of the text is not examined, so a bad character after
    // that point is not reported.
    while (out.size() < maxBytes && at < text.size()) {
        const char c = text[at];
        if (IsSeparator(c)) {
            ++at;
            continue;
        }
        const int high = protocol::HexDigitValue(c);
        if (high < 0) return std::nullopt;
        // For example, "1A 3" gives {0x1A}, because its final 3 has no partner and is dropped.
        if (at + 1 >= text.size()) break;  // a lone digit at the very end
        const char next = text[at + 1];
        // A digit followed by a separator makes a one-digit byte: "A 1B" gives {0x0A, 0x1B}.
        if (IsSeparator(next)) {
            out.push_back(static_cast<std::uint8_t>(high));
            at += 2;
            continue;
        }
        const int low = protocol::HexDigitValue(next);
        if (low < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
        at += 2;
    }
    return out;
}

std::optional<int> FrameInput::Count() const
{
    const auto text = frames_ ? ValueView(*frames_) : std::nullopt;
    const auto count = text ? DecimalValue(*text) : std::nullopt;
    // A negative count, or one above kMaxFrames, reads as absent rather than being clamped.
    if (!count || *count < 0 || *count > kMaxFrames) return std::nullopt;
    return static_cast<int>(*count);
}

std::optional<std::vector<std::uint8_t>> FrameInput::Frame(int k) const
{
    const auto at = static_cast<std::size_t>(k);
    // Frame k needs both its LONG and its DATA key.
    if (k < 0 || at >= lengths_.size() || at >= data_.size() || !lengths_[at] || !data_[at])
        return std::nullopt;
    const auto lengthText = ValueView(*lengths_[at]);
    const auto length = lengthText ? DecimalValue(*lengthText) : std::nullopt;
    const auto data = ValueView(*data_[at]);
    // A LONG of 0 gives an empty vector, and data shorter than LONG gives fewer bytes rather than
    // nullopt.
    if (!length || !data || *length < 0 || *length > kMaxSendContent) return std::nullopt;
    return DataTextToBytes(*data, static_cast<std::size_t>(*length));
}

}  // namespace signlink
