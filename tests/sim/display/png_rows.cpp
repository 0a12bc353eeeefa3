/*
 * Reads a PNG back for golden checks. It verifies the signature, walks the chunks to take the size
 * from IHDR and join the IDAT data, and inflates that data to exactly the expected size. It then
 * undoes each row's filter against the rows already decoded and keeps only RGB, dropping alpha.
 * PngGrid then maps each pixel to a colour letter.
 */
#include "tests/sim/display/png_rows.h"

#include <zlib.h>

#include <cstdlib>

namespace paneltest {
namespace {

// Reads four bytes from `at`, most significant first.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Ties go to a, then b. For example, a = 10, b = 20, c = 15 gives p = 15, with distances 5, 5 and
// 0, so c is chosen.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

PngPixels ReadPng(const std::string& file)
{
    PngPixels png;
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (file.compare(0, signature.size(), signature) != 0) {
        png.error = "no PNG signature";
        return png;
    }
    std::string deflated;
    std::size_t channels = 3;
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence the 12 extra
    // bytes. The CRC is not checked, and a chunk that runs past the end stops the walk.
    for (std::size_t at = signature.size(); at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (at + 12 + length > file.size()) break;
        const std::string data = file.substr(at + 8, length);
        if (type == "IHDR") {
            png.width = static_cast<int>(BigEndian(data, 0));
            png.height = static_cast<int>(BigEndian(data, 4));
            // IHDR byte 8 is the bit depth, byte 9 the colour type (2 for RGB, 6 for RGBA) and
            // byte 12 the interlace method.
            channels = data[9] == 6 ? 4 : 3;
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                png.error = "not 8-bit RGB or RGBA without interlace";
        } else if (type == "IDAT") {
            deflated += data;
        }
        at += 12 + length;
    }
    if (!png.error.empty()) return png;
    const std::size_t stride = static_cast<std::size_t>(png.width) * channels;
    // Every row starts with a filter byte. A 2×1 RGB image, for example, has a stride of 6 and
    // inflates to 7 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(png.height));
    uLongf rawSize = raw.size();
    // Non-positive sizes are refused before uncompress runs. The inflated data must fill the
    // buffer exactly.
    if (png.width <= 0 || png.height <= 0 ||
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(deflated.data()), deflated.size()) !=
            Z_OK ||
        rawSize != raw.size()) {
        png.error = "the IDAT data does not inflate to " + std::to_string(raw.size()) + " bytes";
        return png;
    }
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(png.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(png.height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &pixels[y * stride];
        // Prediction uses the previous row as already decoded in pixels, not its raw filtered
        // bytes.
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel to the left and c is that channel in the pixel
            // above-left. Both are 0 at the left edge, and b and c are 0 on the top row.
            const int a = i >= channels ? out[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= channels ? up[i - channels] : 0;
            const int predictor[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            if (filter > 4) {
                png.error = "row " + std::to_string(y) + " has filter " + std::to_string(filter);
                return png;
            }
            // The uint8_t cast wraps the sum mod 256.
            out[i] = static_cast<std::uint8_t>(in[i] + predictor[filter]);
        }
    }
    png.rgb.reserve(pixels.size() / channels * 3);
    // Copies the first three bytes of each pixel, dropping alpha when there are four channels.
    for (std::size_t at = 0; at < pixels.size(); at += channels)
        png.rgb.insert(png.rgb.end(), &pixels[at], &pixels[at] + 3);
    return png;
}

std::string PngGrid(const PngPixels& png)
{
    std::string grid;
    for (int y = 0; y < png.height; ++y) {
        if (y > 0) grid += '\n';
        for (int x = 0; x < png.width; ++x) {
            const std::uint8_t* p = &png.rgb[(static_cast<std::size_t>(y) * png.width + x) * 3];
            int dies = 0;
            bool pure = true;
            // Red at 255 sets bit 0, green bit 1 and blue bit 2, so the value indexes the letter
            // string. For example, (0, 255, 255) gives 6, which is 'C'.
            for (int i = 0; i < 3; ++i) {
                if (p[i] == 255)
                    dies |= 1 << i;
                else if (p[i] != 0)
                    pure = false;
            }
            grid += pure ? ".RGYBPCW"[dies] : '?';
        }
    }
    return grid;
}

}  // namespace paneltest
