#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 paths and names of the program to and from the UTF-16 of the Windows API
// (wide_text_windows.cpp; the Windows backends only).
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform
