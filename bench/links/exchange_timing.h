#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace links {

// Reply times of one exchange, measured from the moment its last byte was handed to
// the link: to the first reply byte and to the reply's closing 7E.
struct ExchangeTiming {
    std::optional<double> firstByteMs;
    std::optional<double> completeMs;
    // The send path refused the frame before opening the link: nothing was sent.
    bool notSent = false;
    // For a capture: when the request went out whole (empty when it did not), the
    // reply as it crossed the link (as the RECV line shows it) and when its reading ended.
    std::optional<std::chrono::system_clock::time_point> sentAt;
    std::vector<std::uint8_t> received;
    std::chrono::system_clock::time_point receivedAt{};

    static double MsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to)
    {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
};

}  // namespace links
