// The picture files a sign receives: the virtual sign's OBMP and XBMP readers take any
// bytes without reading past them or promising more pixels than they give, and what
// the bench's writers make from a picture reads back as that picture (seven colours
// for OBMP, full colour plain or run-length for XBMP).
#include <QImage>
#include <cstdint>
#include <vector>

#include "bench/images/obmp_file.h"
#include "bench/images/xbmp_file.h"
#include "sim/files/image_decode.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void CheckAnyFile(const std::vector<std::uint8_t>& bytes)
{
    for (const auto& picture : {sim::DecodeObmp(bytes), sim::DecodeXbmp(bytes)}) {
        if (!picture) continue;
        FUZZ_CHECK(picture->rgb.size() ==
                   static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 3);
    }
}

// A small picture from the input: its size from the first two bytes, pixels from the rest.
QImage PictureOf(const std::uint8_t* data, std::size_t size)
{
    const int width = 1 + data[0] % 40;
    const int height = 1 + data[1] % 20;
    QImage picture(width, height, QImage::Format_RGB32);
    std::size_t at = 2;
    const auto next = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t r = next(), g = next(), b = next();
            picture.setPixel(x, y, qRgb(r, g, b));
        }
    return picture;
}

void CheckRoundTrips(const QImage& picture, bool compress)
{
    const auto xbmp = sim::DecodeXbmp(images::BuildXbmpFile(picture, {10, compress}));
    FUZZ_CHECK(xbmp && xbmp->width == picture.width() && xbmp->height == picture.height());
    const auto obmp = sim::DecodeObmp(images::BuildObmpFile(picture, {picture.width(), picture.height()}));
    FUZZ_CHECK(obmp && obmp->width == picture.width() && obmp->height == picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            const std::size_t at = (static_cast<std::size_t>(y) * picture.width() + x) * 3;
            for (int k = 0; k < 3; ++k) {
                FUZZ_CHECK(xbmp->rgb[at + k] == channels[k]);
                FUZZ_CHECK(obmp->rgb[at + k] == (channels[k] >= 128 ? 0xFF : 0));
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckAnyFile(std::vector<std::uint8_t>(data, data + size));
    if (size < 2) return 0;
    const QImage picture = PictureOf(data, size);
    CheckRoundTrips(picture, false);
    CheckRoundTrips(picture, true);
    return 0;
}
