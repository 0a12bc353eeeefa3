/*
 * Maps port n to \\.\COM<n>, so port 12 becomes \\.\COM12.
 */
#include "platform/serial_port_map.h"

namespace platform {

std::string DefaultSerialDevice(int port) { return "\\\\.\\COM" + std::to_string(port); }

}  // namespace platform
