/*
 * Lists the entries of /sys/class/tty named ttyS, ttyUSB or ttyACM that have a device entry, as
 * /dev paths in natural order. An error while reading the directory ends the listing with what was
 * gathered.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/serial_port_list.h"

namespace platform {

std::vector<std::string> SystemSerialPorts()
{
    namespace fs = std::filesystem;
    std::vector<std::string> ports;
    std::error_code error;
    for (fs::directory_iterator it("/sys/class/tty", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool serial =
            name.rfind("ttyS", 0) == 0 || name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        std::error_code missing;
        // A failed check of the device entry counts as absent, so the tty is left out.
        if (serial && fs::exists(it->path() / "device", missing)) ports.push_back("/dev/" + name);
    }
    std::sort(ports.begin(), ports.end(), PortNameBefore);
    return ports;
}

}  // namespace platform
