#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

namespace panel_files {

// A picture's pixels: 8-bit red, green, blue, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

// A PNG file of the picture: 8-bit RGB, no interlace, every row unfiltered, the
// pixels deflated with zlib. Empty when the picture has no pixels (PNG needs at
// least one), zlib fails or a stop was requested before the last row.
std::vector<std::uint8_t> EncodePng(const RgbPicture& picture, std::stop_token stop = {});

}  // namespace panel_files
