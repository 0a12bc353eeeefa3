#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "sim/files/image_decode.h"

namespace sim {

// A PNG file of the picture: 8-bit RGB, no interlace, every row unfiltered, the
// pixels deflated with zlib. Empty when the picture has no pixels (PNG needs at
// least one), zlib fails or a stop was requested before the last row.
std::vector<std::uint8_t> EncodePng(const RgbPicture& picture, std::stop_token stop = {});

}  // namespace sim
