/*
 * Turns a GBK text into a program's bytes. TrimControl cuts blanks and control bytes off both
 * ends. ProgramTextBytes then copies bytes and, between braces, gathers a digit string that
 * CodeNumber checks and BraceCodeBytes writes as two bytes. A refused code empties the output and
 * reports the digits that were refused.
 */
#include "protocol/content/program_text.h"

#include <algorithm>

#include "protocol/content/markup_token.h"

namespace protocol::content {
namespace {

constexpr std::size_t kMaxDigits = 10;

// The number of a closed code; nullopt when it has other than digits or is too large.
std::optional<int> CodeNumber(const std::string& digits)
{
    // Digits built from low nibbles above 9 become ':' to '?', which this refuses; no digits give
    // 0, and ten digits always fit a long long.
    if (!std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; })) return {};
    long long value = 0;
    for (char d : digits) value = value * 10 + (d - '0');
    if (value > kMaxProgramBraceCode) return {};
    return static_cast<int>(value);
}

}  // namespace

std::string_view TrimControl(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    return text.substr(first, last - first);
}

ProgramText ProgramTextBytes(std::string_view gbkText)
{
    ProgramText out;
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
            out.bytes.push_back(0x7B);
        } else if (c == '}') {
            open = false;
            const std::optional<int> number = CodeNumber(digits);
            if (!number) {
                out.bytes.clear();
                out.refusedCode = digits;
                return out;
            }
            const auto code = BraceCodeBytes(*number);
            out.bytes.insert(out.bytes.end(), code.begin(), code.end());
        } else if (digits.size() < kMaxDigits) {
            // Any byte counts as a digit by its low four bits: 'A' (0x41) gives '1', so "{A}" is
            // code 1.
            digits.push_back(static_cast<char>('0' + (b & 0x0F)));
        } else {
            // From the eleventh byte on, bytes inside a code go out unchanged while the code stays
            // open.
            out.bytes.push_back(b);
        }
    }
    // A code still open at the end drops its gathered digits.
    return out;
}

}  // namespace protocol::content
