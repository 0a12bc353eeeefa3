#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

// Why a call into the system failed, in the system's own words: strerror's text and
// the errno value on POSIX, FormatMessage's text and the GetLastError value on
// Windows. code is 0 for a reason of this code's own ("no line speed of 12345").
struct Error {
    std::string what;
    int code = 0;
};

// A value, or the Error that kept it from being made: an optional that knows why it
// is empty, so a caller that only asks whether it has a value reads it as one.
template <typename T>
class Result : public std::optional<T> {
public:
    Result(T value) : std::optional<T>(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    // Why there is no value (nothing while there is one).
    const Error& error() const { return error_; }

private:
    Error error_;
};

}  // namespace platform
