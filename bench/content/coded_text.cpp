/*
 * Translates GBK text from the content pages into sign bytes, replacing brace codes, and for
 * variable strings also bracket codes, with their binary forms. Both converters trim the ends of
 * the text, then run a small state machine. Outside a code, bytes are copied. An opener starts
 * collecting digits, a doubled opener gives the opener byte itself, and the closer turns the
 * digits into a number through CodeValue. A refused number clears the bytes and leaves the error
 * and its message in the result.
 */
#include "bench/content/coded_text.h"

#include "bench/content/frame_build.h"
#include "bench/fields/integer_field.h"
#include "protocol/content/markup_token.h"

namespace content {

std::string_view TrimControl(std::string_view text)
{
    // Every byte at or below 0x20 (spaces and control characters) is removed from both ends, so
    // text made only of such bytes becomes empty.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}

namespace {

// The digit buffer of an open code: each byte adds "0" + its low four bits, up to
// ten of them; bytes beyond ten are emitted as they are and the code stays open.
constexpr std::size_t kMaxDigits = 10;

// The number of a closed code, or the error that stops the conversion.
bool CodeValue(const std::string& digits, char open, char close, int largest, const char* what,
               CodedText& out, int& value)
{
    // An empty code such as "{}" counts as number 0.
    if (digits.empty()) {
        value = 0;
        return true;
    }
    const fields::IntegerField field = fields::ParseIntegerField(digits, fields::LeadingBlanks::Refuse);
    const auto& parsed = field.value;
    if (!parsed) {
        out.error = CodedText::Error::NotInteger;
        out.message = field.error;
        return false;
    }
    if (*parsed > largest) {
        out.error = CodedText::Error::TooLarge;
        // For example, "[300]" checked against 255 gives "Variable string: bracket code [300] is
        // too large by 45 (largest 255)".
        out.message = std::string(what) + " code " + open + digits + close + " is too large by " +
                      std::to_string(static_cast<long long>(*parsed) - largest) + " (largest " +
                      std::to_string(largest) + ")";
        return false;
    }
    value = *parsed;
    return true;
}

// Clearing the bytes ensures a refused conversion never carries the part that was already
// converted.
void Fail(CodedText& out) { out.bytes.clear(); }

}  // namespace

CodedText ProgramTextBytes(std::string_view gbkText)
{
    CodedText out;
    bool open = false;
    std::string digits;
    for (char c : TrimControl(gbkText)) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!open) {
            if (c == '{') {
                open = true;
                digits.clear();
            } else {
                out.bytes.push_back(b);
            }
        } else if (c == '{') {
            open = false;
            digits.clear();
            // A doubled brace "{{" gives the single byte 0x7B, the brace itself, and closes the
            // code.
            out.bytes.push_back(0x7B);
        } else if (c == '}') {
            open = false;
            int v = 0;
            if (!CodeValue(digits, '{', '}', kMaxProgramBraceCode, "Text program: brace", out, v)) {
                Fail(out);
                return out;
            }
            const auto code = protocol::content::BraceCodeBytes(v);
            out.bytes.insert(out.bytes.end(), code.begin(), code.end());
        } else if (digits.size() < kMaxDigits) {
            // No byte inside a code is refused here: digits 0x30 to 0x39 map to themselves, and
            // 'A' (0x41) adds '1'.
            digits.push_back(static_cast<char>('0' + (b & 0x0F)));
        } else {
            out.bytes.push_back(b);
        }
    }
    // A code still open at the end drops its digits and emits nothing.
    return out;
}

CodedText VariableStringBytes(std::string_view gbkText)
{
    enum class Open { None, Brace, Bracket };
    CodedText out;
    Open open = Open::None;
    std::string digits;
    for (char c : TrimControl(gbkText)) {
        const auto b = static_cast<std::uint8_t>(c);
        if (open == Open::None) {
            if (c == '{' || c == '[') {
                open = c == '{' ? Open::Brace : Open::Bracket;
                digits.clear();
            } else {
                out.bytes.push_back(b);
            }
            continue;
        }
        // Only the same opener doubled counts as an escape, so "[{" inside a code adds a digit
        // instead of closing it.
        const char opener = open == Open::Brace ? '{' : '[';
        const char closer = open == Open::Brace ? '}' : ']';
        if (c == opener) {
            open = Open::None;
            digits.clear();
            out.bytes.push_back(b);
        } else if (c == closer) {
            const bool brace = open == Open::Brace;
            open = Open::None;
            int v = 0;
            if (!CodeValue(digits, opener, closer, kMaxVariableCode,
                           brace ? "Variable string: brace" : "Variable string: bracket", out, v)) {
                Fail(out);
                return out;
            }
            // "{5}" gives FF 05, while "[12]" gives the single byte 0C.
            if (brace) out.bytes.push_back(0xFF);
            out.bytes.push_back(static_cast<std::uint8_t>(v));
        } else if (digits.size() < kMaxDigits) {
            digits.push_back(static_cast<char>('0' + (b & 0x0F)));
        } else {
            out.bytes.push_back(b);
        }
    }
    return out;
}

}  // namespace content
