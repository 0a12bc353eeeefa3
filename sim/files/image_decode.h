#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "panel_files/png_file.h"

namespace sim {

// A picture as the sign would show it, as the PNG encoder takes it.
using panel_files::RgbPicture;

struct PictureSize {
    int width = 0;
    int height = 0;
    std::size_t Pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

// The size an OBMP file's headers give when the file is whole; no pixel is decoded.
std::optional<PictureSize> ObmpSize(std::span<const std::uint8_t> file);
// The size of an XBMP file when its row records are whole: the records are walked and
// their runs counted, never expanded, so a file that claims 65535 x 65535 costs no
// more than its own bytes.
std::optional<PictureSize> XbmpSize(std::span<const std::uint8_t> file);

// The picture of an OBMP file (two headers, then the red, green and blue planes its
// flags name, each byte XORed with the mask); nullopt when the file is not whole or
// a stop was requested before the last pixel.
std::optional<RgbPicture> DecodeObmp(std::span<const std::uint8_t> file, std::stop_token stop = {});

// The picture of an XBMP file (header, then plain or run-length row records with
// their back links); nullopt when the file is not whole or a stop was requested.
std::optional<RgbPicture> DecodeXbmp(std::span<const std::uint8_t> file, std::stop_token stop = {});

// The extension a downloaded file is kept under: "obmp", "ogif", "xbmp" or "xgif", by
// its file type and whether its bytes hold the raw picture's header.
std::string FileExtension(std::uint8_t fileType, std::span<const std::uint8_t> file);

}  // namespace sim
