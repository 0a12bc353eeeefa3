#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/profile_snapshot.h"

namespace signlink {

// What a host tells its user about CmdSet on parameter `number` of `command`,
// read from the command's definition in CmdSet.cfg.

// Why CmdSet answers 1011 (or would): the command has fewer parameters, or the
// parameter's keys are absent or its BYTE too large. nullopt when the definition
// is complete.
std::optional<std::string> IncompleteParamReason(const ProfileSnapshot& definition, std::string_view command,
                                                 int number);

// A HEX value that gives fewer bytes than its parameter's BYTE, which CmdSet would
// pad with zero bytes in front: the message names the parameter and both lengths.
// nullopt for any other type, an open-ended BYTE 0 or a value long enough.
std::optional<std::string> ShortHexValue(const ProfileSnapshot& definition, std::string_view command,
                                         int number, std::string_view value);

// The number of bytes CmdSet makes of an INT or HEX value when nothing pads it: a
// byte for each pair of digits from the right, blanks apart; 0 without a digit.
std::size_t HexValueBytes(std::string_view value);

}  // namespace signlink
