/*
 * Splits a raw script line into its command, control name and rest, and reads the whole numbers
 * that script lines carry.
 */
#include "bench/batch/batch_line.h"

#include <charconv>
#include <cstring>

namespace batch {

BatchLine ParseBatchLine(const std::string& raw)
{
    std::string line = raw;
    // Trailing CR and LF are dropped, so a script saved with CRLF line ends parses like one saved
    // with LF.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    const auto start = line.find_first_not_of(" \t");
    // A blank line, or one whose first nonblank character is #, gives an empty command, which
    // callers skip.
    if (start == std::string::npos || line[start] == '#') {
        return {};
    }
    BatchLine parsed;
    auto end = line.find(' ', start);
    parsed.command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) {
        return parsed;
    }
    const auto nameStart = line.find_first_not_of(' ', end);
    if (nameStart == std::string::npos) {
        return parsed;
    }
    // After the command, fields are split at spaces only. The rest starts right after the single
    // space that ends the name, so any further blanks stay in it.
    end = line.find(' ', nameStart);
    parsed.name = line.substr(nameStart, end == std::string::npos ? std::string::npos : end - nameStart);
    if (end != std::string::npos) {
        parsed.rest = line.substr(end + 1);
    }
    return parsed;
}

std::optional<int> ParseNumber(const std::string& text)
{
    static const char kBlanks[] = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(kBlanks);
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes a minus but no plus; "+-5" must stay no number.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-') return std::nullopt;
    }
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing text or an overflow means there is no number: both "12x" and "99999999999" give
    // nullopt.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace batch
