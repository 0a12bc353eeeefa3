#include <windows.h>

#include <algorithm>

#include "platform/serial_port_list.h"
#include "platform/wide_text.h"

namespace platform {

std::vector<std::string> SystemSerialPorts()
{
    std::vector<std::string> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    // Each value names a driver's device; its data is the port's name ("COM3").
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t data[64];
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        // Both lengths are in and out parameters; declaring them inside the loop resets them for
        // each index.
        const LONG found = ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                           reinterpret_cast<BYTE*>(data), &dataBytes);
        if (found == ERROR_NO_MORE_ITEMS) break;
        // A value whose name or data overflows the buffers returns ERROR_MORE_DATA and is skipped,
        // as is any non-string value.
        if (found != ERROR_SUCCESS || type != REG_SZ) continue;
        // Registry string data may or may not carry its terminating null; trimming trailing nulls
        // gives the same name either way.
        std::wstring port(data, dataBytes / sizeof(wchar_t));
        while (!port.empty() && port.back() == L'\0') port.pop_back();
        if (!port.empty()) ports.push_back("\\\\.\\" + Utf8FromWide(port));
    }
    ::RegCloseKey(key);
    std::sort(ports.begin(), ports.end(), PortNameBefore);
    return ports;
}

}  // namespace platform
