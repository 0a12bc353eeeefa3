#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paneltest {

// A PNG read back without the project's own writer: the IHDR size, the IDAT chunks
// joined and inflated with zlib, each row unfiltered. Only 8-bit RGB or RGBA (its
// alpha dropped) without interlace is read; anything else leaves error set.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first, 3 bytes a pixel
    std::string error;
};
PngPixels ReadPng(const std::string& file);

// The picture as a golden grid: '.' for black, else the letter of the colour whose
// channels are all 0 or 255 (R G Y B P C W); '?' for any other pixel.
std::string PngGrid(const PngPixels& png);

}  // namespace paneltest
