#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

// Why a call into the system failed, in the system's own words: strerror's text and
// the errno value on POSIX, FormatMessage's text and the GetLastError value on
// Windows. code is 0 for a reason of this code's own ("no line speed of 12345").
struct Error {
    std::string what;
    int code = 0;
};

// A value, or the Error that kept it from being made.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // Only when there is no value.
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

}  // namespace platform
