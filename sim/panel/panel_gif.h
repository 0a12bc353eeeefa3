#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/panel/frame_sink.h"

namespace sim {

// An animated GIF written frame by frame, so a recording of any length holds one
// frame in memory: each LED a dot of `dot` pixels with a dark gap, each frame shown
// for delayMs, looping. It grows in PATH.part and takes its name once finished; one
// left unfinished is removed. The encoder is our own (LZW over the LED palette), so
// every build of signsim records, the Windows one too.
class PanelGifWriter : public FrameSink {
public:
    // nullptr and a message when the file cannot be begun.
    static std::unique_ptr<PanelGifWriter> Open(const std::string& path, int ledWidth, int ledHeight,
                                                int delayMs, std::string& error, int dot = 4);
    // A writer with no file yet: Open begins one.
    PanelGifWriter(std::string path, int ledWidth, int ledHeight, int delayMs, int dot);
    ~PanelGifWriter() override;
    PanelGifWriter(const PanelGifWriter&) = delete;
    PanelGifWriter& operator=(const PanelGifWriter&) = delete;

    std::string Add(const display::LedFrame& frame) override;
    // Ends the file and gives it its name.
    std::string Finish() override;
    int Frames() const { return frames_; }

private:
    std::string Written(const std::vector<std::uint8_t>& bytes);

    std::string path_;
    std::ofstream file_;  // open until Finish
    int ledWidth_;
    int ledHeight_;
    int delayMs_;
    int dot_;
    int frames_ = 0;
};

// One image's pixels (palette indices below 2^minCodeSize) as GIF's LZW data: the
// minimum code size, then the codes in sub-blocks of at most 255 bytes, then the
// empty block.
std::vector<std::uint8_t> GifLzw(const std::vector<std::uint8_t>& pixels, int minCodeSize);

}  // namespace sim
