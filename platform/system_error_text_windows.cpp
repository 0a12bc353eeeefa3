/*
 * Turns a Windows or Winsock error code into the system's message as UTF-8, without its trailing
 * full stops and line breaks.
 */
#include <windows.h>

#include <string>

#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace platform {

std::string SystemErrorText(int code)
{
    wchar_t text[512] = {};
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(code), 0, text, static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring_view message(text, length);
    // The system ends its messages with a full stop and a line break.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.'))
        message.remove_suffix(1);
    if (message.empty()) return "system error " + std::to_string(code);
    return Utf8FromWide(message);
}

std::string LastSystemErrorText() { return SystemErrorText(static_cast<int>(::GetLastError())); }

Error LastSystemError() { return SystemError(static_cast<int>(::GetLastError())); }

}  // namespace platform
