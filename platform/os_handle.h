#pragma once

#include <cstdint>
#include <utility>

namespace platform {

// What a handle of the system is, so it is closed the right way: on POSIX both are
// file descriptors; on Windows a file or device HANDLE and a Winsock SOCKET close differently.
enum class HandleKind { File, Socket };

// Closes one handle of the given kind (os_handle_posix.cpp, os_handle_windows.cpp).
void CloseOsHandle(HandleKind kind, std::intptr_t value);

// Owns one handle of the system and closes it when it goes away; -1 owns nothing
// (a descriptor of -1, INVALID_HANDLE_VALUE and INVALID_SOCKET all read as -1).
class OsHandle {
public:
    static constexpr std::intptr_t kNone = -1;

    OsHandle() = default;
    OsHandle(HandleKind kind, std::intptr_t value) : kind_(kind), value_(value) {}
    OsHandle(OsHandle&& other) noexcept : kind_(other.kind_), value_(other.Release()) {}
    OsHandle& operator=(OsHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            kind_ = other.kind_;
            value_ = other.Release();
        }
        return *this;
    }
    OsHandle(const OsHandle&) = delete;
    OsHandle& operator=(const OsHandle&) = delete;
    ~OsHandle() { Reset(); }

    std::intptr_t Get() const { return value_; }
    bool Valid() const { return value_ != kNone; }
    HandleKind Kind() const { return kind_; }
    std::intptr_t Release() { return std::exchange(value_, kNone); }
    void Reset(std::intptr_t value = kNone)
    {
        if (value_ != kNone) CloseOsHandle(kind_, value_);
        value_ = value;
    }

private:
    HandleKind kind_ = HandleKind::File;
    std::intptr_t value_ = kNone;
};

}  // namespace platform
