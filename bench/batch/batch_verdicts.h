#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace batch {

// The text after a line's command and the one blank that follows it, line end
// dropped ("expect-box Done  " gives "Done  ").
std::string TextAfterCommand(const std::string& line);

// A reply pattern of expect-reply: byte pairs separated by blanks, "**" for any byte.
// Empty when the text is no such pattern (or has no byte at all).
using ReplyPattern = std::vector<std::optional<std::uint8_t>>;
std::optional<ReplyPattern> ParseReplyPattern(const std::string& text);
bool ReplyStartsWith(std::span<const std::uint8_t> reply, const ReplyPattern& pattern);

// Whether a reply with status 02 ends a listing of programs: the sign's answer to
// an ALAS request of a listing (query 00 or 10) when no program is left to list.
bool EndsProgramListing(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> reply);

// Bytes as "7E 01 FE", upper case, separated by blanks.
std::string HexPairs(std::span<const std::uint8_t> bytes);

// A time in milliseconds with one decimal ("12.4").
std::string Milliseconds(double ms);

// The nearest-rank percentile (0 to 100) of the values; empty for no values.
std::optional<double> Percentile(std::vector<double> values, double percent);

}  // namespace batch
