#pragma once

#include <optional>
#include <string>

#include "platform/os_handle.h"

namespace platform {

// A pseudo-terminal in raw mode: the master side, held by the one who plays the
// far end of the line, and the path of the slave device that clients open like a
// serial port. POSIX only: on Windows Open fails and says so.
struct PseudoTerminal {
    OsHandle master;  // non-blocking
    std::string slavePath;
};
std::optional<PseudoTerminal> OpenPseudoTerminal(std::string& error);

// Makes linkPath a symbolic link to target in one step, replacing what was there.
bool ReplaceWithLink(const std::string& target, const std::string& linkPath, std::string& error);
// Removes linkPath if it is still a symbolic link to target.
void RemoveLinkTo(const std::string& target, const std::string& linkPath);

}  // namespace platform
