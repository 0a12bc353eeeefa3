/*
 * Opens a pseudo-terminal, points a symlink at its slave device and removes that link on
 * destruction. The move constructor leaves the source's linkPath_ empty, so only the moved-to
 * object removes the link.
 */
#include "sim/wire/pty_link.h"

#include <utility>

#include "platform/pseudo_terminal.h"

namespace sim {

std::optional<PtyLink> PtyLink::Create(const std::string& linkPath, std::string& error)
{
    std::optional<platform::PseudoTerminal> terminal = platform::OpenPseudoTerminal(error);
    if (!terminal) return std::nullopt;
    // If the link cannot be made, no PtyLink exists, and no destructor will try to remove a link.
    if (!platform::ReplaceWithLink(terminal->slavePath, linkPath, error)) return std::nullopt;
    return PtyLink(std::move(terminal->master), terminal->slavePath, linkPath);
}

PtyLink::PtyLink(PtyLink&& other) noexcept
    : master_(std::move(other.master_)),
      slavePath_(std::move(other.slavePath_)),
      linkPath_(std::exchange(other.linkPath_, std::string()))
{
}

PtyLink::~PtyLink()
{
    if (!linkPath_.empty()) platform::RemoveLinkTo(slavePath_, linkPath_);
}

}  // namespace sim
