#pragma once

#include <string>
#include <vector>

namespace platform {

// The serial ports the system lists, by the name that opens them, in natural order
// (COM2 before COM10). Windows: the values of the registry key
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, as \\.\COM<n>. POSIX: the tty devices
// under /sys/class/tty that a driver backs (ttyS, ttyUSB, ttyACM), as /dev/<name>;
// the bench's port discovery adds its own checks and stable names on top.
std::vector<std::string> SystemSerialPorts();

// Orders port names by their text and then by their trailing number.
bool PortNameBefore(const std::string& a, const std::string& b);

}  // namespace platform
