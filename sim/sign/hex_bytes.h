#pragma once

#include "protocol/hex_byte.h"

namespace sim {

// Hex text such as "00 7E 7D 41" to bytes, as protocol reads it.
using protocol::ParseHexBytes;

}  // namespace sim
