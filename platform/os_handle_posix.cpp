/*
 * Closes a descriptor with close, whichever kind was given.
 */
#include <unistd.h>

#include "platform/os_handle.h"

namespace platform {

void CloseOsHandle(HandleKind, std::intptr_t value) { ::close(static_cast<int>(value)); }

}  // namespace platform
