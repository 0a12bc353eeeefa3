/*
 * Checks and decodes the sign's two raw picture formats into RGB pictures, and picks the extension
 * a downloaded file is stored under. OBMP holds up to three one-bit colour planes stored column by
 * column and XOR-masked; XBMP holds one row record per line, plain or run-length, whose bytes are
 * all red, then all green, then all blue. The Size functions validate a whole file from headers
 * and records without allocating pixels. The Decode functions run that check first, index on its
 * strength, and poll the stop token as they go.
 */
#include "sim/files/image_decode.h"

#include <algorithm>

namespace sim {
namespace {

// Little-endian 16 bits: bytes 34 12 give 0x1234.
int LittleWord(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

constexpr std::size_t kObmpHeaders = 32;
constexpr std::size_t kXbmpHeader = 16;
constexpr std::uint8_t kPlainRow = 0xD0;
constexpr std::uint8_t kRunRow = 0xC0;

// One row record of an XBMP file: its kind, back link and data.
struct XbmpRow {
    std::uint8_t kind = 0;
    std::size_t backLink = 0;
    std::span<const std::uint8_t> data;
};

// The record at `at`, when the file holds it whole.
std::optional<XbmpRow> RowAt(std::span<const std::uint8_t> file, std::size_t at)
{
    // The caller keeps at within the file. A record is a 4-bit kind, a 12-bit back link and a
    // 16-bit big-endian length, then the data.
    if (file.size() - at < 4) return std::nullopt;
    XbmpRow row;
    row.kind = file[at] & 0xF0;
    row.backLink = static_cast<std::size_t>(file[at] & 0x0F) << 8 | file[at + 1];
    const std::size_t length = static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
    if (file.size() - at - 4 < length) return std::nullopt;
    row.data = file.subspan(at + 4, length);
    return row;
}

// The bytes a row record gives once expanded; nullopt for a record of no known kind.
std::optional<std::size_t> ExpandedBytes(const XbmpRow& row)
{
    // Plain records expand to themselves. Run records are value, count pairs, so 07 03 09 02
    // expands to five bytes.
    if (row.kind == kPlainRow) return row.data.size();
    if (row.kind != kRunRow || row.data.size() % 2 != 0) return std::nullopt;
    std::size_t bytes = 0;
    for (std::size_t k = 1; k < row.data.size(); k += 2) bytes += row.data[k];
    return bytes;
}

}  // namespace

std::optional<PictureSize> ObmpSize(std::span<const std::uint8_t> file)
{
    if (file.size() < kObmpHeaders || file[0] != 0x86 || file[1] != 0x01 || file[16] != 0xCC)
        return std::nullopt;
    // Width is a little-endian word at 4; height is a single byte at 6.
    const PictureSize size{LittleWord(file, 4), file[6]};
    // Bytes per column: heights up to 8 take one, a height of 20 takes three.
    const std::size_t bpc = size.height > 8 ? static_cast<std::size_t>(size.height + 7) / 8 : 1;
    const std::size_t plane = static_cast<std::size_t>(size.width) * bpc;
    std::size_t planes = 0;
    // Flag bytes 20 to 22 mark the red, green and blue planes present.
    for (int k = 0; k < 3; ++k) planes += file[20 + k] ? 1 : 0;
    // The word at 18 counts 16 plus the plane data, and the file must end right after the planes:
    // 10 x 20 with two planes has 30-byte planes, word 76 and a 92-byte file.
    if (static_cast<std::size_t>(LittleWord(file, 18)) != 16 + plane * planes ||
        file.size() != kObmpHeaders + plane * planes)
        return std::nullopt;
    return size;
}

std::optional<PictureSize> XbmpSize(std::span<const std::uint8_t> file)
{
    if (file.size() < kXbmpHeader || file[0] != 0x85) return std::nullopt;
    const PictureSize size{LittleWord(file, 2), LittleWord(file, 4)};
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 3;
    std::size_t at = kXbmpHeader;
    std::size_t previous = 0;
    // Back links must chain: the first record links 0, each later one the previous record's data
    // length. Every record must also expand to three bytes per pixel.
    for (int y = 0; y < size.height; ++y) {
        const auto row = RowAt(file, at);
        if (!row || row->backLink != previous || ExpandedBytes(*row) != rowBytes) return std::nullopt;
        at += 4 + row->data.size();
        previous = row->data.size();
    }
    // Bytes left after the last record reject the file.
    if (at != file.size()) return std::nullopt;
    return size;
}

std::optional<RgbPicture> DecodeObmp(std::span<const std::uint8_t> file, std::stop_token stop)
{
    const auto size = ObmpSize(file);
    if (!size) return std::nullopt;
    RgbPicture picture;
    picture.width = size->width;
    picture.height = size->height;
    // Mask byte XORed into every plane byte.
    const std::uint8_t mask = file[8];
    const std::size_t bpc = picture.height > 8 ? static_cast<std::size_t>(picture.height + 7) / 8 : 1;
    const std::size_t plane = static_cast<std::size_t>(picture.width) * bpc;

    picture.rgb.assign(size->Pixels() * 3, 0);
    std::size_t at = kObmpHeaders;
    for (int k = 0; k < 3; ++k) {
        if (!file[20 + k]) continue;
        for (int x = 0; x < picture.width; ++x) {
            if (stop.stop_requested()) return std::nullopt;
            for (int y = 0; y < picture.height; ++y) {
                // Pixel (x, y) is bit y % 8 of byte y / 8 in column x, the low bit topmost.
                const std::uint8_t byte = file[at + static_cast<std::size_t>(x) * bpc + y / 8] ^ mask;
                // A set bit turns that colour fully on; the rest stay 0 from the assign.
                if (byte >> (y % 8) & 1)
                    picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + k] = 0xFF;
            }
        }
        at += plane;
    }
    return picture;
}

std::optional<RgbPicture> DecodeXbmp(std::span<const std::uint8_t> file, std::stop_token stop)
{
    // The records are checked whole before a pixel is made, so a header that claims
    // more rows than the file holds reserves nothing.
    const auto size = XbmpSize(file);
    if (!size) return std::nullopt;
    RgbPicture picture;
    picture.width = size->width;
    picture.height = size->height;
    picture.rgb.reserve(size->Pixels() * 3);
    std::size_t at = kXbmpHeader;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.height; ++y) {
        if (stop.stop_requested()) return std::nullopt;
        // RowAt cannot fail here: XbmpSize already walked these same records.
        const XbmpRow row = *RowAt(file, at);
        raw.clear();
        if (row.kind == kPlainRow) {
            raw.assign(row.data.begin(), row.data.end());
        } else {
            for (std::size_t k = 0; k < row.data.size(); k += 2)
                raw.insert(raw.end(), row.data[k + 1], row.data[k]);
        }
        for (int x = 0; x < picture.width; ++x) {
            // Interleaves the row's red, green and blue runs into RGB triples.
            picture.rgb.push_back(raw[x]);
            picture.rgb.push_back(raw[picture.width + x]);
            picture.rgb.push_back(raw[2 * picture.width + x]);
        }
        at += 4 + row.data.size();
    }
    return picture;
}

std::string FileExtension(std::uint8_t fileType, std::span<const std::uint8_t> file)
{
    // Type 0x86 is OBMP only when its headers check out, otherwise OGIF; 0x85 that passes the XBMP
    // check is XBMP; anything else is XGIF.
    if (fileType == 0x86) return ObmpSize(file) ? "obmp" : "ogif";
    if (fileType == 0x85 && XbmpSize(file)) return "xbmp";
    return "xgif";
}

}  // namespace sim
