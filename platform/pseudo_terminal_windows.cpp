/*
 * On Windows, opening a pseudo-terminal and making the link always fail with a message saying why,
 * and removing a link does nothing.
 */
#include "platform/pseudo_terminal.h"

namespace platform {

std::optional<PseudoTerminal> OpenPseudoTerminal(std::string& error)
{
    error = "pseudo-terminals are a POSIX feature: on Windows signsim serves TCP only";
    return std::nullopt;
}

bool ReplaceWithLink(const std::string&, const std::string& linkPath, std::string& error)
{
    error = "cannot create the link " + linkPath + ": no pseudo-terminal on Windows";
    return false;
}

void RemoveLinkTo(const std::string&, const std::string&) {}

}  // namespace platform
