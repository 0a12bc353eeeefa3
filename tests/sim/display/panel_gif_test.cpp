/*
 * Tests sim::PanelGifWriter by reading its output back with giflib. Each decoded frame must match,
 * pixel for pixel, the colour that LitRgb gives its LED at the frame's brightness, with one dark
 * row and one dark column closing each dot. A frame larger than the panel must come out cut to the
 * panel size. The writer must not create the named file before Finish and must leave no .part file
 * after it; a writer dropped without Finish must leave neither file. A folder that does not exist
 * must make Open fail with a message naming the path.
 */
#include "sim/panel/panel_gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using display::LedColour;
using display::LedFrame;

// Deleter for the unique_ptr, so a decoded file is closed on every return path; the close error is
// ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// giflib reads the file back: the recording's own encoder is checked by another.
GifFile Decode(const std::string& path)
{
    int error = 0;
    GifFile gif(DGifOpenFileName(path.c_str(), &error));
    // DGifSlurp reads every image into SavedImages; if it fails, null is returned and the deleter
    // closes the handle.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) return nullptr;
    return gif;
}

// A frame where every LED differs from its neighbours: many strings for the table,
// so the codes grow to 12 bits and the table starts anew.
LedFrame Noise(int width, int height, int brightness, unsigned seed)
{
    LedFrame frame(width, height);
    frame.brightness = brightness;
    for (auto& led : frame.leds) {
        // Linear congruential step. Bits 16 to 18 of the state pick one of eight colours, so the
        // same seed always gives the same frame.
        seed = seed * 1103515245u + 12345u;
        led = static_cast<LedColour>(seed >> 16 & 7);
    }
    return frame;
}

LedFrame Plain(int width, int height, LedColour colour, int brightness)
{
    LedFrame frame(width, height);
    frame.brightness = brightness;
    for (auto& led : frame.leds) led = colour;
    return frame;
}

// Each LED's dot lights dot - 1 pixels each way in its colour at its brightness; the
// last row and column of the dot stay dark.
void ExpectFrame(const GifFileType& gif, int image, const LedFrame& frame, int dot)
{
    const SavedImage& saved = gif.SavedImages[image];
    ASSERT_EQ(saved.ImageDesc.Width, frame.width * dot);
    ASSERT_EQ(saved.ImageDesc.Height, frame.height * dot);
    const ColorMapObject& map = *gif.SColorMap;
    int wrong = 0;
    for (int y = 0; y < saved.ImageDesc.Height; ++y) {
        for (int x = 0; x < saved.ImageDesc.Width; ++x) {
            // Worked example with dot 4: pixels 0 to 2 of each cell are lit and pixel 3 is the
            // gap, so x 7 is gap and x 8 is the first lit pixel of LED 2.
            const bool gap = x % dot == dot - 1 || y % dot == dot - 1;
            const display::Rgb want = gap ? display::LitRgb(LedColour::Off, 0)
                                          : display::LitRgb(frame.At(x / dot, y / dot), frame.brightness);
            // Each raster index is looked up in the file's global colour map, SColorMap.
            const GifColorType got = map.Colors[saved.RasterBits[y * saved.ImageDesc.Width + x]];
            if (got.Red != want.r || got.Green != want.g || got.Blue != want.b) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "frame " << image;
}

TEST(PanelGif, GiflibReadsEveryFrameAsTheLedsLit)
{
    const testsupport::TempDir folder("panel-gif-frames");
    const std::string path = folder.File("panel.gif");
    const int dot = 4;
    // The plain frames give few distinct strings and the noise frames many; the last frame is
    // twice the panel size each way, to test the cut.
    const std::vector<LedFrame> frames{Plain(128, 32, LedColour::Off, 8), Noise(128, 32, 8, 1),
                                       Plain(128, 32, LedColour::Yellow, 3), Noise(128, 32, 1, 2),
                                       Noise(256, 64, 5, 3)};
    std::string error;
    auto gif = sim::PanelGifWriter::Open(path, 128, 32, 100, error, dot);
    ASSERT_TRUE(gif) << error;
    for (const LedFrame& frame : frames) ASSERT_EQ(gif->Add(frame), "");
    // Until Finish, the output must exist only under another name.
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "named before it is finished";
    ASSERT_EQ(gif->Finish(), "");
    // After Finish, no .part file may remain beside the finished one.
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);

    const GifFile decoded = Decode(path);
    ASSERT_TRUE(decoded);
    // The screen is the panel times the dot size: 128 x 4 = 512 wide and 32 x 4 = 128 high.
    EXPECT_EQ(decoded->SWidth, 512);
    EXPECT_EQ(decoded->SHeight, 128);
    ASSERT_EQ(decoded->ImageCount, 5);
    // A larger frame than the panel is cut to the panel.
    for (int i = 0; i < 4; ++i) ExpectFrame(*decoded, i, frames[static_cast<std::size_t>(i)], dot);
    const LedFrame& big = frames[4];
    LedFrame cut(128, 32);
    cut.brightness = big.brightness;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) cut.Set(x, y, big.At(x, y));
    ExpectFrame(*decoded, 4, cut, dot);
    // Each frame shows for 100 ms, and the file loops for ever.
    GraphicsControlBlock control{};
    ASSERT_EQ(DGifSavedExtensionToGCB(decoded.get(), 0, &control), GIF_OK);
    // GIF delays are in hundredths of a second, so the 100 ms passed to Open reads back as 10;
    // only the first frame's delay is checked.
    EXPECT_EQ(control.DelayTime, 10);
}

TEST(PanelGif, AnUnfinishedRecordingLeavesNoFile)
{
    const testsupport::TempDir folder("panel-gif-unfinished");
    const std::string path = folder.File("panel.gif");
    {
        std::string error;
        auto gif = sim::PanelGifWriter::Open(path, 8, 2, 100, error);
        ASSERT_TRUE(gif) << error;
        ASSERT_EQ(gif->Add(Plain(8, 2, LedColour::Red, 8)), "");
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
}

TEST(PanelGif, AFolderThatIsNotThereIsAClearError)
{
    std::string error;
    EXPECT_FALSE(sim::PanelGifWriter::Open("/nonexistent/folder/panel.gif", 8, 2, 100, error));
    EXPECT_NE(error.find("cannot write /nonexistent/folder/panel.gif"), std::string::npos) << error;
}

}  // namespace
