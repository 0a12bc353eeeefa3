#pragma once

#include <chrono>
#include <optional>

namespace links {

// Reply times of one exchange, measured from the moment its last byte was handed to
// the link: to the first reply byte and to the reply's closing 7E.
struct ExchangeTiming {
    std::optional<double> firstByteMs;
    std::optional<double> completeMs;
    // The send path refused the frame before opening the link: nothing was sent.
    bool notSent = false;

    static double MsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to)
    {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
};

}  // namespace links
