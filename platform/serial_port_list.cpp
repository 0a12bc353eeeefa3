/*
 * Compares port names as a text prefix and a trailing number, so "COM2" sorts before "COM10" where
 * plain text order would not.
 */
#include "platform/serial_port_list.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

bool PortNameBefore(const std::string& a, const std::string& b)
{
    const auto split = [](const std::string& name) {
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
        // A name without trailing digits gets -1, so "COM" sorts before "COM0".
        const long number = digits < name.size() ? std::strtol(name.c_str() + digits, nullptr, 10) : -1;
        return std::make_pair(name.substr(0, digits), number);
    };
    return split(a) < split(b);
}

}  // namespace platform
