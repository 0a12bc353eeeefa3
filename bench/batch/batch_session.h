#pragma once

#include <deque>
#include <functional>
#include <string>

namespace batch {

// What a batch run answers in place of the operator, and where it prints.
struct BatchSession {
    std::deque<bool> confirmAnswers;                // next confirmation; OK when empty
    std::deque<std::string> fileAnswers;            // next file dialog; cancel when empty
    std::deque<long long> cancelAfterPages;         // next long transfer: Cancel after N answered pages
    std::function<void(const std::string&)> print;  // one line on standard output
    // Not empty: a fault outside the script (a recording that cannot be written) ends
    // the run after the line that met it; the text says why.
    std::string stopped;
};

}  // namespace batch
