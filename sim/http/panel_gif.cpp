#include "sim/http/panel_gif.h"

#include <gif_lib.h>

#include <memory>

namespace sim {
namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Palette entry brightness * 8 + colour: the seven colours at the nine levels.
constexpr int kPaletteSize = 128;

}  // namespace

std::string WritePanelGif(const std::string& path, const std::vector<display::LedFrame>& frames, int delayMs,
                          int dot)
{
    if (frames.empty()) return "no frames to write";
    const int width = frames.front().width * dot;
    const int height = frames.front().height * dot;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(path.c_str(), false, &error));
    if (!gif) return "cannot write " + path + ": " + GifErrorString(error);
    std::unique_ptr<ColorMapObject, MapFreer> palette(GifMakeMapObject(kPaletteSize, nullptr));
    for (int level = 0; level <= display::kFullBrightness; ++level) {
        for (int colour = 0; colour < 8; ++colour) {
            const display::Rgb rgb = display::LitRgb(static_cast<display::LedColour>(colour), level);
            palette->Colors[level * 8 + colour] = {rgb.r, rgb.g, rgb.b};
        }
    }
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, palette.get()) == GIF_ERROR)
        return "cannot write " + path + ": " + GifErrorString(gif->Error);
    // NETSCAPE2.0: loop for ever.
    const unsigned char loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const unsigned char forever[] = {1, 0, 0};
    EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif.get(), sizeof loop, loop);
    EGifPutExtensionBlock(gif.get(), sizeof forever, forever);
    EGifPutExtensionTrailer(gif.get());
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (const display::LedFrame& frame : frames) {
        const int delay = delayMs / 10;
        const unsigned char control[] = {0, static_cast<unsigned char>(delay & 0xFF),
                                         static_cast<unsigned char>(delay >> 8), 0};
        EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof control, control);
        if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return "cannot write " + path + ": " + GifErrorString(gif->Error);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool gap = x % dot == dot - 1 || y % dot == dot - 1;
                const auto led = frame.At(x / dot, y / dot);
                line[static_cast<std::size_t>(x)] =
                    gap ? 0 : static_cast<GifPixelType>(frame.brightness * 8 + static_cast<int>(led));
            }
            if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR)
                return "cannot write " + path + ": " + GifErrorString(gif->Error);
        }
    }
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR) return "cannot write " + path + ": " + GifErrorString(error);
    return {};
}

}  // namespace sim
