/*
 * Helpers that judge batch script lines against replies and format what the report prints. A
 * verdict line's text is cut from its command by TextAfterCommand, an expect-reply pattern is
 * parsed by ParseReplyPattern and matched with ReplyStartsWith, and EndsProgramListing lets a
 * status-02 reply pass at the end of a listing. HexPairs and Milliseconds format bytes and times,
 * and Percentile sums up timings.
 */
#include "bench/batch/batch_verdicts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "protocol/hex_byte.h"
#include "protocol/unescape.h"

namespace batch {

std::string TextAfterCommand(const std::string& raw)
{
    // The line end is dropped first so that it never ends up in the text; only a blank ends the
    // command, so a tab after it does not.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    const auto end = line.find(' ', start);
    // A line that is only a command gives empty text, as does a blank line.
    if (end == std::string::npos) return {};
    return line.substr(end + 1);
}

std::optional<ReplyPattern> ParseReplyPattern(const std::string& text)
{
    std::istringstream words(text);
    ReplyPattern pattern;
    std::string word;
    while (words >> word) {
        if (word == "**") {
            pattern.push_back(std::nullopt);
            continue;
        }
        // Any word other than "**" must be exactly two hex digits, or the whole pattern is
        // rejected: "7E ** 01" gives {7E, any, 01}, but "7E 1" gives nothing.
        if (word.size() != 2) return std::nullopt;
        const int high = protocol::HexDigitValue(word[0]);
        const int low = protocol::HexDigitValue(word[1]);
        if (high < 0 || low < 0) return std::nullopt;
        pattern.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    if (pattern.empty()) return std::nullopt;
    return pattern;
}

bool ReplyStartsWith(std::span<const std::uint8_t> reply, const ReplyPattern& pattern)
{
    // A reply shorter than the pattern never matches; a longer one matches on its first bytes
    // alone.
    if (reply.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] && *pattern[i] != reply[i]) return false;
    }
    return true;
}

bool EndsProgramListing(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> reply)
{
    static const std::uint8_t kAlas[] = {0x41, 0x4C, 0x41, 0x53};
    // Only a request starting with 7E counts, and the reply must have byte 10 (its status) equal
    // to 02.
    if (sent.empty() || sent[0] != 0x7E || reply.size() <= 10 || reply[10] != 0x02) return false;
    // The request as written is escaped; its fields count in the unescaped frame.
    std::vector<std::uint8_t> request(sent.begin(), sent.end());
    request.resize(protocol::UnescapeReply(request.data(), request.size()));
    // The unescaped request needs byte 10, its query, which must be 00 or 10; bytes 6 to 9 of both
    // frames must equal kAlas.
    if (request.size() <= 10) return false;
    const auto isAlas = [](std::span<const std::uint8_t> frame) {
        return std::equal(std::begin(kAlas), std::end(kAlas), frame.begin() + 6);
    };
    return isAlas(request) && isAlas(reply) && (request[10] == 0x00 || request[10] == 0x10);
}

std::string HexPairs(std::span<const std::uint8_t> bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        // No blank comes before the first pair, so no bytes give an empty string.
        if (!text.empty()) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string Milliseconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

std::optional<double> Percentile(std::vector<double> values, double percent)
{
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    // Nearest rank: for {5, 1, 3, 2} at 50, the sorted values are 1 2 3 5, rank = ceil(0.5 * 4) =
    // 2 and the result is 2; 0 clamps to rank 1 (the least) and 100 gives the greatest.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const auto index =
        static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

}  // namespace batch
