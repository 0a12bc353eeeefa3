#pragma once

#include <string>

#include "platform/error.h"

namespace platform {

// The system's own words for an error code: strerror on POSIX (an errno value),
// FormatMessage on Windows (a GetLastError or WSAGetLastError value).
std::string SystemErrorText(int code);

// The same for the last call of this thread that failed (errno, or GetLastError).
std::string LastSystemErrorText();

// The same as an Error that keeps the code.
inline Error SystemError(int code) { return {SystemErrorText(code), code}; }
Error LastSystemError();

}  // namespace platform
