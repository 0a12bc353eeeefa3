#pragma once

#include <optional>
#include <string>

namespace batch {

// One line of a batch script: the command, the control's name and the rest of the
// line (the text or item, spaces included).
struct BatchLine {
    std::string command;  // empty for a blank line or a comment
    std::string name;
    std::string rest;
};
BatchLine ParseBatchLine(const std::string& line);

// A whole number as a script writes it (a page count, a time, a row): blanks around
// it, an optional sign and decimal digits, within the range of int; nothing else.
std::optional<int> ParseNumber(const std::string& text);

}  // namespace batch
