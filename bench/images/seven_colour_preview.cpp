/*
 * Clips a picture to the OBMP limit of 1024 x 128, words the note for a picture that was cut, and
 * draws the seven-colour preview. The preview uses the same clipped size, so it shows only the
 * part the OBMP file would hold.
 */
#include "bench/images/seven_colour_preview.h"

#include <algorithm>

namespace images {

QSize ClippedObmpSize(QSize picture)
{
    // Each side is clamped on its own: 1500 x 200 becomes 1024 x 128, while 800 x 64 stays as it
    // is.
    return {std::clamp(picture.width(), 0, kObmpMaxWidth), std::clamp(picture.height(), 0, kObmpMaxHeight)};
}

std::string ObmpCutNote(QSize picture)
{
    const QSize kept = ClippedObmpSize(picture);
    if (kept == picture) return {};
    const auto text = [](QSize size) {
        return std::to_string(size.width()) + " x " + std::to_string(size.height());
    };
    return "The picture of " + text(picture) + " pixels was cut to " + text(kept) +
           ": an OBMP file holds at most " + text({kObmpMaxWidth, kObmpMaxHeight}) +
           " pixels, the rest is not in the file.";
}

QImage SevenColourPreview(const QImage& picture, ColourSwitches switches)
{
    if (picture.isNull()) return {};
    const QSize size = ClippedObmpSize(picture.size());
    // Converting to RGB32 lets every scan line be read as QRgb words, whatever the input format.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage preview(size, QImage::Format_RGB32);
    const QRgb redOn = switches.red ? 0xFF0000u : 0u;
    const QRgb greenOn = switches.green ? 0x00FF00u : 0u;
    const QRgb blueOn = switches.blue ? 0x0000FFu : 0u;
    // The clipped size never exceeds the source, so in[x] stays inside the line.
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(preview.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = in[x];
            // The pixel starts opaque black. With every switch on, (200, 100, 150) gives red |
            // blue, which is magenta; with red off it gives blue.
            QRgb p = 0xFF000000u;
            if (qRed(c) >= 128) p |= redOn;
            if (qGreen(c) >= 128) p |= greenOn;
            if (qBlue(c) >= 128) p |= blueOn;
            out[x] = p;
        }
    }
    return preview;
}

}  // namespace images
