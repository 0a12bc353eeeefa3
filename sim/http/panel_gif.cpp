/*
 * Writes an animated GIF through giflib into PATH.part. Open writes the screen with a palette of
 * every lit colour and a looping extension. Each Add appends one frame with its delay, and Finish
 * closes the file and renames it to PATH. A writer destroyed before Finish closes and removes the
 * part file, so no half-written file keeps the final name.
 */
#include "sim/http/panel_gif.h"

#include <gif_lib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace sim {
namespace {

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Palette entry brightness * 8 + colour: the seven colours at the nine levels.
constexpr int kPaletteSize = 128;

std::string PartPath(const std::string& path) { return path + ".part"; }

}  // namespace

// Closes without looking at the error; the destructor removes the part file right after.
void PanelGifWriter::GifCloser::operator()(GifFileType* gif) const
{
    int error = 0;
    EGifCloseFile(gif, &error);
}

std::unique_ptr<PanelGifWriter> PanelGifWriter::Open(const std::string& path, int ledWidth, int ledHeight,
                                                     int delayMs, std::string& error, int dot)
{
    auto writer = std::make_unique<PanelGifWriter>(path, ledWidth, ledHeight, delayMs, dot);
    int gifError = 0;
    // false: a part file that already exists is overwritten.
    writer->gif_.reset(EGifOpenFileName(PartPath(path).c_str(), false, &gifError));
    if (!writer->gif_) {
        error = writer->Failed(gifError);
        return nullptr;
    }
    GifFileType* file = writer->gif_.get();
    std::unique_ptr<ColorMapObject, MapFreer> palette(GifMakeMapObject(kPaletteSize, nullptr));
    for (int level = 0; level <= display::kFullBrightness; ++level) {
        for (int colour = 0; colour < 8; ++colour) {
            const display::Rgb rgb = display::LitRgb(static_cast<display::LedColour>(colour), level);
            // The index is level * 8 + colour, matching Add: level 3 with colour 2 is entry 26.
            palette->Colors[level * 8 + colour] = {rgb.r, rgb.g, rgb.b};
        }
    }
    // The extensions below need a GIF89 file.
    EGifSetGifVersion(file, true);
    if (EGifPutScreenDesc(file, ledWidth * dot, ledHeight * dot, 8, 0, palette.get()) == GIF_ERROR) {
        error = writer->Failed(file->Error);
        return nullptr;
    }
    // NETSCAPE2.0: loop for ever.
    const unsigned char loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block 1 with a loop count of 0, low byte first, which viewers take as looping for ever.
    const unsigned char forever[] = {1, 0, 0};
    EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(file, sizeof loop, loop);
    EGifPutExtensionBlock(file, sizeof forever, forever);
    EGifPutExtensionTrailer(file);
    return writer;
}

PanelGifWriter::PanelGifWriter(std::string path, int ledWidth, int ledHeight, int delayMs, int dot)
    : path_(std::move(path)), ledWidth_(ledWidth), ledHeight_(ledHeight), delayMs_(delayMs), dot_(dot)
{
}

PanelGifWriter::~PanelGifWriter()
{
    // An empty gif_ is a file that was finished or never opened; otherwise the part file is closed
    // and removed.
    if (!gif_) return;
    gif_.reset();
    std::error_code ignored;
    std::filesystem::remove(PartPath(path_), ignored);
}

std::string PanelGifWriter::Failed(int gifError) const
{
    return "cannot write " + path_ + ": " + GifErrorString(gifError);
}

std::string PanelGifWriter::Add(const display::LedFrame& frame)
{
    if (!gif_) return "cannot write " + path_ + ": it is finished";
    const int width = ledWidth_ * dot_;
    const int height = ledHeight_ * dot_;
    // GIF delays are in hundredths of a second: 100 ms gives 10, stored low byte first after a
    // flags byte of 0.
    const int delay = delayMs_ / 10;
    const unsigned char control[] = {0, static_cast<unsigned char>(delay & 0xFF),
                                     static_cast<unsigned char>(delay >> 8), 0};
    EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, sizeof control, control);
    if (EGifPutImageDesc(gif_.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return Failed(gif_->Error);
    // Each row of LEDs is dot - 1 equal rows of pixels and a dark gap row (giflib
    // masks each line in place, which leaves palette indices as they are).
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    std::vector<GifPixelType> gap(static_cast<std::size_t>(width), 0);
    for (int ledY = 0; ledY < ledHeight_; ++ledY) {
        for (int x = 0; x < width; ++x) {
            const int ledX = x / dot_;
            // The last pixel column of each dot stays dark, and so does any LED outside the frame.
            const bool lit = x % dot_ != dot_ - 1 && ledX < frame.width && ledY < frame.height;
            line[static_cast<std::size_t>(x)] =
                lit ? static_cast<GifPixelType>(frame.brightness * 8 + static_cast<int>(frame.At(ledX, ledY)))
                    : 0;
        }
        for (int row = 0; row < dot_; ++row) {
            GifPixelType* pixels = row == dot_ - 1 ? gap.data() : line.data();
            if (EGifPutLine(gif_.get(), pixels, width) == GIF_ERROR) return Failed(gif_->Error);
        }
    }
    ++frames_;
    return {};
}

std::string PanelGifWriter::Finish()
{
    if (!gif_) return "cannot write " + path_ + ": it is finished";
    int gifError = 0;
    // release hands the file to EGifCloseFile, so gif_ is left empty and the destructor leaves the
    // part file alone.
    if (EGifCloseFile(gif_.release(), &gifError) == GIF_ERROR) {
        std::error_code ignored;
        std::filesystem::remove(PartPath(path_), ignored);
        return Failed(gifError);
    }
    std::error_code error;
    // Only here does the finished file take its name.
    std::filesystem::rename(PartPath(path_), path_, error);
    if (error) return "cannot write " + path_ + ": " + error.message();
    return {};
}

}  // namespace sim
