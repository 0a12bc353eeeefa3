#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace protocol::content {

// One exchange of a bench's recording (signbench --record): one JSON object a line,
// {"sent":"7E 01 ...","reply":"7E 01 ...","firstByteMs":3.1,"completeMs":12.4}.
// sent is the request as written to the link, reply the answer unescaped from its
// leading 7E (empty: none came, written as null); a time is null when it was not
// measured. signsim --replay answers from such a file.
struct RecordedExchange {
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> reply;
    std::optional<double> firstByteMs;
    std::optional<double> completeMs;
    bool operator==(const RecordedExchange&) const = default;
};

// The longest delay a recording may give a reply; anything longer is no sign's answer.
inline constexpr double kLongestRecordedDelayMs = 60'000;

// The exchange as a line of a recording, without the line end. Times are kept to the
// thousandth of a millisecond.
std::string WriteRecordLine(const RecordedExchange& exchange);

// Every exchange of a recording; blank lines are skipped, other keys ignored. nullopt
// with a message naming the line for anything that is not such an object, or whose
// times are not JSON numbers from 0 to kLongestRecordedDelayMs. A last line that is
// cut short (no closing newline, as a kill or a full disk leaves it) is left out with
// a warning naming it.
std::optional<std::vector<RecordedExchange>> ReadRecording(std::istream& in, std::string& error,
                                                           std::string& warning);

}  // namespace protocol::content
