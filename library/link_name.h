#pragma once

#include <string>

namespace signlink {

// Where Send reaches the sign with the settings of a SendFrame.cfg, in words for
// messages: "COM1 (/dev/ttyS0)" for the serial link, "127.0.0.1:2015" for the
// network link, worked out as Send works them out.
std::string LinkName(const std::string& sendFramePath);

}  // namespace signlink
