#pragma once

#include <string>

namespace platform {

class Profile;

// The device of port number n (1 = COM1): [SERIALPORTS] COM<n> in the deliverable's
// settings file, else the system's own name for it (DefaultSerialDevice).
std::string SerialDeviceForPort(const Profile& settings, int port);

// The system's name of port n: /dev/ttyS<n-1> on Linux, \\.\COM<n> on Windows
// (the form that also reaches COM10 and above).
std::string DefaultSerialDevice(int port);

}  // namespace platform
