/*
 * Maps port n to /dev/ttyS<n-1>, so COM1 is /dev/ttyS0.
 */
#include "platform/serial_port_map.h"

namespace platform {

std::string DefaultSerialDevice(int port) { return "/dev/ttyS" + std::to_string(port - 1); }

}  // namespace platform
