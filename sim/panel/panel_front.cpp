#include "sim/panel/panel_front.h"

#include <chrono>
#include <iostream>

#include "sim/panel/panel_files.h"
#include "sim/panel/panel_gif.h"

namespace sim {

std::unique_ptr<PanelFront> PanelFront::Start(Sign& sign, const SimConfig& config, std::string& error)
{
    const auto fonts = LoadPanelFonts({}, error);
    if (!fonts) return nullptr;
    auto vocabulary = LoadVocabulary(config.vocabularyFile, error);
    if (!vocabulary) return nullptr;
    auto service = std::make_unique<PanelService>(
        sign, display::PanelModel(config.panelWidth, config.panelHeight, std::move(*vocabulary), fonts),
        config.frozen);
    auto front = std::make_unique<PanelFront>(std::move(service), config);
    if (!config.gifFile.empty())
        front->recorder_ =
            std::thread(&PanelFront::Record, front.get(), config.gifFile,
                        config.gifSeconds > 0 ? config.gifSeconds : 5, front->service_->NowMs());
    return front;
}

PanelFront::PanelFront(std::unique_ptr<PanelService> service, const SimConfig&) : service_(std::move(service))
{
}

PanelFront::~PanelFront()
{
    stopping_ = true;
    if (recorder_.joinable()) recorder_.join();
}

std::string PanelFront::Feed(FrameSink& sink, long long count, long long start)
{
    long long written = 0;
    while (!stopping_ && written < count) {
        const PanelService::Shot shot = service_->Take();
        while (written < count && start + written * kGifFrameMs <= shot.virtualMs) {
            if (std::string error = sink.Add(shot.frame); !error.empty()) return error;
            ++written;
        }
        if (written < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return written == count ? sink.Finish() : std::string();
}

// Takes a frame at every kGifFrameMs of virtual time from now on (as the clock
// runs, or as /advance moves a frozen one) and writes it at once, so a recording of
// any length holds one frame; the file takes its name once N seconds are in.
void PanelFront::Record(std::string path, long seconds, long long start)
{
    const long long count = seconds * 1000 / kGifFrameMs;
    std::string error;
    const std::unique_ptr<PanelGifWriter> gif =
        PanelGifWriter::Open(path, service_->Model().Width(), service_->Model().Height(), kGifFrameMs, error);
    if (gif) error = Feed(*gif, count, start);
    if (!error.empty())
        std::cerr << "signsim: " << error << '\n';
    else if (gif->Frames() == count)
        std::cerr << "signsim: wrote " << path << " (" << count << " frames)\n";
}

}  // namespace sim
