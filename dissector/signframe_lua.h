#pragma once

#include <string>
#include <string_view>

namespace dissector {

// The Wireshark Lua plugin for the sign's frames, `signframe`, with the command
// names and the data layouts of protocol/ (the tables the protocol view uses).
std::string SignframeLua(std::string_view version);

}  // namespace dissector
