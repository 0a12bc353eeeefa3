#pragma once

#include <cstdint>

#include "platform/unique_fd.h"

namespace testsupport {

// A TCP socket listening on 127.0.0.1 at a port the system chose.
struct LoopbackListener {
    platform::UniqueFd fd;  // not valid when the socket could not listen
    std::uint16_t port = 0;
};
LoopbackListener ListenOnLoopback(int backlog);

// A loopback port nobody listens on: bound, noted, closed again; 0 when none was bound.
std::uint16_t ClosedLoopbackPort();

}  // namespace testsupport
