#pragma once

#include <memory>
#include <string>

#include "display/led_frame.h"

struct GifFileType;

namespace sim {

// An animated GIF (giflib) written frame by frame, so a recording of any length
// holds one frame in memory: each LED a dot of `dot` pixels with a dark gap, each
// frame shown for delayMs, looping. It grows in PATH.part and takes its name once
// finished; one left unfinished is removed.
class PanelGifWriter {
public:
    // nullptr and a message when the file cannot be begun.
    static std::unique_ptr<PanelGifWriter> Open(const std::string& path, int ledWidth, int ledHeight,
                                                int delayMs, std::string& error, int dot = 4);
    // A writer with no file yet: Open begins one.
    PanelGifWriter(std::string path, int ledWidth, int ledHeight, int delayMs, int dot);
    ~PanelGifWriter();
    PanelGifWriter(const PanelGifWriter&) = delete;
    PanelGifWriter& operator=(const PanelGifWriter&) = delete;

    // An error message, empty when the frame was written.
    std::string Add(const display::LedFrame& frame);
    // Ends the file and gives it its name; an error message, empty on success.
    std::string Finish();
    int Frames() const { return frames_; }

private:
    struct GifCloser {
        void operator()(GifFileType* gif) const;
    };
    std::string Failed(int gifError) const;

    std::string path_;
    std::unique_ptr<GifFileType, GifCloser> gif_;  // open until Finish
    int ledWidth_;
    int ledHeight_;
    int delayMs_;
    int dot_;
    int frames_ = 0;
};

}  // namespace sim
