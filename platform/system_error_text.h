#pragma once

#include <string>

namespace platform {

// The system's own words for an error code: strerror on POSIX (an errno value),
// FormatMessage on Windows (a GetLastError or WSAGetLastError value).
std::string SystemErrorText(int code);

// The same for the last call of this thread that failed (errno, or GetLastError).
std::string LastSystemErrorText();

}  // namespace platform
