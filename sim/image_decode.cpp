/*
 * Decodes two packed bitmap layouts into 8-bit RGB pictures, row-major with three bytes per pixel,
 * and returns nullopt on any size or structure mismatch rather than a partial picture. DecodeObmp
 * reads up to three whole bit planes, one per colour channel, each stored column by column.
 * DecodeXbmp reads one record per pixel row, either raw or run-length, and chains the records by a
 * back link.
 */
#include "sim/image_decode.h"

#include <algorithm>

namespace sim {
namespace {

int LittleWord(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

constexpr std::size_t kObmpHeaders = 32;
constexpr std::size_t kXbmpHeader = 16;

}  // namespace

std::optional<RgbPicture> DecodeObmp(std::span<const std::uint8_t> file)
{
    if (file.size() < kObmpHeaders || file[0] != 0x86 || file[1] != 0x01 || file[16] != 0xCC)
        return std::nullopt;
    RgbPicture picture;
    picture.width = LittleWord(file, 4);
    picture.height = file[6];
    const std::uint8_t mask = file[8];
    // Bytes per column: one for heights up to 8, otherwise rounded up; for example, height 9 and
    // height 16 both give 2.
    const std::size_t bpc = picture.height > 8 ? static_cast<std::size_t>(picture.height + 7) / 8 : 1;
    const std::size_t plane = static_cast<std::size_t>(picture.width) * bpc;
    std::size_t planes = 0;
    // Each flag byte at 20-22 turns on a plane. For example, width 100, height 16 and all three
    // flags give 200-byte planes, so the word at 18 must be 616 and the file exactly 632 bytes.
    for (int k = 0; k < 3; ++k) planes += file[20 + k] ? 1 : 0;
    if (static_cast<std::size_t>(LittleWord(file, 18)) != 16 + plane * planes ||
        file.size() != kObmpHeaders + plane * planes)
        return std::nullopt;

    picture.rgb.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
    std::size_t at = kObmpHeaders;
    for (int k = 0; k < 3; ++k) {
        if (!file[20 + k]) continue;
        for (int x = 0; x < picture.width; ++x) {
            for (int y = 0; y < picture.height; ++y) {
                // Column x starts at x * bpc within the plane; bit y % 8 of byte y / 8, after the
                // mask XOR, sets channel k to 0xFF.
                const std::uint8_t byte = file[at + static_cast<std::size_t>(x) * bpc + y / 8] ^ mask;
                if (byte >> (y % 8) & 1)
                    picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + k] = 0xFF;
            }
        }
        at += plane;
    }
    return picture;
}

std::optional<RgbPicture> DecodeXbmp(std::span<const std::uint8_t> file)
{
    if (file.size() < kXbmpHeader || file[0] != 0x85) return std::nullopt;
    RgbPicture picture;
    picture.width = LittleWord(file, 2);
    picture.height = LittleWord(file, 4);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // The header alone may claim 65535 x 65535 pixels; reserve no more than the
    // records could hold (a run-length pair gives at most 255 bytes).
    picture.rgb.reserve(std::min(rowBytes * picture.height, (file.size() - kXbmpHeader) / 2 * 255));
    std::size_t at = kXbmpHeader;
    std::size_t previous = 0;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.height; ++y) {
        // Each record has a 4-byte head: a kind in the high nibble, a 12-bit back link that must
        // equal the previous record's length (0 for the first), then a 16-bit big-endian data
        // length.
        if (file.size() - at < 4) return std::nullopt;
        const std::uint8_t kind = file[at] & 0xF0;
        const std::size_t backLink = static_cast<std::size_t>(file[at] & 0x0F) << 8 | file[at + 1];
        const std::size_t length = static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
        at += 4;
        if (backLink != previous || file.size() - at < length) return std::nullopt;
        const std::span<const std::uint8_t> data = file.subspan(at, length);
        raw.clear();
        if (kind == 0xD0) {
            raw.assign(data.begin(), data.end());
        } else if (kind == 0xC0 && length % 2 == 0) {
            // Pairs are (value, count), so 0x41 0x03 expands to three 0x41 bytes.
            for (std::size_t k = 0; k < length; k += 2) raw.insert(raw.end(), data[k + 1], data[k]);
        } else {
            return std::nullopt;
        }
        // A row is width bytes of red, then green, then blue, which the loop below interleaves
        // into RGB triples.
        if (raw.size() != rowBytes) return std::nullopt;
        for (int x = 0; x < picture.width; ++x) {
            picture.rgb.push_back(raw[x]);
            picture.rgb.push_back(raw[picture.width + x]);
            picture.rgb.push_back(raw[2 * picture.width + x]);
        }
        at += length;
        previous = length;
    }
    // Any bytes after the last row reject the file.
    if (at != file.size()) return std::nullopt;
    return picture;
}

}  // namespace sim
