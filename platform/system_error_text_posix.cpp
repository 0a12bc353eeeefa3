#include <cerrno>
#include <cstring>

#include "platform/system_error_text.h"

namespace platform {

std::string SystemErrorText(int code)
{
    char text[256] = {};
    // The GNU strerror_r returns its text, which need not be the buffer.
    return ::strerror_r(code, text, sizeof text);
}

std::string LastSystemErrorText() { return SystemErrorText(errno); }

Error LastSystemError() { return SystemError(errno); }

}  // namespace platform
