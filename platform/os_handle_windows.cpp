// winsock2.h brings windows.h with it, in the order the socket types need.
#include <winsock2.h>

#include "platform/os_handle.h"

namespace platform {

void CloseOsHandle(HandleKind kind, std::intptr_t value)
{
    if (kind == HandleKind::Socket)
        ::closesocket(static_cast<SOCKET>(value));
    else
        ::CloseHandle(reinterpret_cast<HANDLE>(value));
}

}  // namespace platform
