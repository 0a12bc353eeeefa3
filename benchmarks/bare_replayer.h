#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchsupport {

// The yardstick a paced transfer of the bench is held against: the same requests sent
// by a host with nothing of the bench in it, so what is left of the ratio to the
// line's time is the line's and the sign's, not the bench's.
struct BareRun {
    double seconds = 0;  // from the first write to the last reply's closing 7E
    std::size_t answered = 0;
    bool complete = false;  // every request got its reply
};

// Opens the serial device once, raw, and for each request writes the frame in one
// call and reads until the closing 7E of its reply; stops at the first reply that
// does not come within timeoutMs.
BareRun ReplayBare(const std::string& device, const std::vector<std::vector<std::uint8_t>>& requests,
                   int timeoutMs);

}  // namespace benchsupport
