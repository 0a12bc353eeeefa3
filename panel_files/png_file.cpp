/*
 * Writes an 8-bit RGB picture as a minimal PNG: the signature, then IHDR, one IDAT with all rows
 * deflated, and IEND. EncodePng prefixes each row with a zero filter byte and feeds it through a
 * Deflater, which appends compressed output to one buffer. PutChunk then wraps the header and that
 * buffer, each with a zlib crc32.
 */
#include "panel_files/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <span>
#include <string_view>

namespace panel_files {
namespace {

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Most significant byte first, as PNG stores numbers: 13 gives 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC over type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, so start is taken after the length is
    // written.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + start, static_cast<uInt>(out.size() - start));
    PutBig32(out, static_cast<std::uint32_t>(crc));
}

// A deflate stream that ends with its owner.
class Deflater {
public:
    // If init fails ok_ stays false: every Put then fails and the destructor skips deflateEnd.
    Deflater() { ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater()
    {
        if (ok_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Packs the bytes onto `out`; finish ends the stream.
    bool Put(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, bool finish)
    {
        if (!ok_) return false;
        constexpr std::size_t kChunk = 64 * 1024;
        stream_.next_in = const_cast<Bytef*>(bytes.data());
        stream_.avail_in = static_cast<uInt>(bytes.size());
        while (true) {
            const std::size_t used = out.size();
            // Grows out by 64 KiB, lets deflate write into the tail, then trims to what it
            // actually wrote.
            out.resize(used + kChunk);
            stream_.next_out = out.data() + used;
            stream_.avail_out = static_cast<uInt>(kChunk);
            const int result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
            out.resize(used + kChunk - stream_.avail_out);
            if (result == Z_STREAM_ERROR) return false;
            // Without finish, output space left over means all input was taken; with finish, the
            // loop runs until deflate reports the stream's end.
            if (finish ? result == Z_STREAM_END : stream_.avail_out != 0) return true;
        }
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbPicture& picture, std::stop_token stop)
{
    // A picture 2 wide and 3 high needs exactly 18 bytes; any other size, or a side of zero, gives
    // an empty result.
    if (picture.width <= 0 || picture.height <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    if (picture.rgb.size() != rowBytes * picture.height) return {};

    // Row by row, so a large picture costs no second copy and a stop is seen soon.
    Deflater deflater;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> row(rowBytes + 1, 0);  // filter byte: none
    for (int y = 0; y < picture.height; ++y) {
        if (stop.stop_requested()) return {};
        const auto from = picture.rgb.begin() + static_cast<long>(rowBytes * y);
        std::copy(from, from + static_cast<long>(rowBytes), row.begin() + 1);
        if (!deflater.Put(row, packed, false)) return {};
    }
    // An empty span with finish flushes what deflate still holds and ends the stream.
    if (!deflater.Put({}, packed, true)) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(picture.width));
    PutBig32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace panel_files
