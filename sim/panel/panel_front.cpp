/*
 * Creates one PanelService per sign, each with its own PanelModel but sharing a single set of
 * fonts and one vocabulary. When a GIF is requested, a recorder thread polls the first service and
 * feeds timed frames to a PanelGifWriter. The destructor sets stopping_ and joins that thread, so
 * the recorder ends before the services it reads are destroyed.
 */
#include "sim/panel/panel_front.h"

#include <chrono>
#include <iostream>

#include "sim/panel/panel_files.h"
#include "sim/panel/panel_gif.h"

namespace sim {

std::unique_ptr<PanelFront> PanelFront::Start(const std::vector<Sign*>& signs, const SimConfig& config,
                                              std::string& error)
{
    // Empty PanelFontFiles means the default font paths.
    const auto fonts = LoadPanelFonts({}, error);
    if (!fonts) return nullptr;
    const auto vocabulary = LoadVocabulary(config.vocabularyFile, error);
    if (!vocabulary) return nullptr;
    std::vector<std::unique_ptr<PanelService>> services;
    for (Sign* sign : signs)
        services.push_back(std::make_unique<PanelService>(
            *sign, display::PanelModel(config.panelWidth, config.panelHeight, *vocabulary, fonts),
            config.frozen));
    auto front = std::make_unique<PanelFront>(std::move(services), config);
    if (!config.gifFile.empty())
        front->recorder_ =
            std::thread(&PanelFront::Record, front.get(), config.gifFile,
                        config.gifSeconds > 0 ? config.gifSeconds : 5, front->services_.front()->NowMs());
    return front;
}

PanelFront::PanelFront(std::vector<std::unique_ptr<PanelService>> services, const SimConfig&)
    : services_(std::move(services))
{
}

std::vector<PanelService*> PanelFront::Services() const
{
    std::vector<PanelService*> services;
    for (const auto& service : services_) services.push_back(service.get());
    return services;
}

PanelFront::~PanelFront()
{
    // Set before the join so Feed's loop exits; an unfinished recording then skips Finish, and the
    // writer's destructor removes the partial file.
    stopping_ = true;
    if (recorder_.joinable()) recorder_.join();
}

std::string PanelFront::Feed(FrameSink& sink, long long count, long long start)
{
    long long written = 0;
    while (!stopping_ && written < count) {
        const PanelService::Shot shot = services_.front()->Take();
        // One shot can fill several slots when virtual time has jumped. For example, start 1000,
        // shot at 1250 and nothing written yet adds the same frame for 1000, 1100 and 1200.
        while (written < count && start + written * kGifFrameMs <= shot.virtualMs) {
            if (std::string error = sink.Add(shot.frame); !error.empty()) return error;
            ++written;
        }
        if (written < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A stop before count frames yields no error and no Finish.
    return written == count ? sink.Finish() : std::string();
}

// Takes a frame at every kGifFrameMs of virtual time from now on (as the clock
// runs, or as /advance moves a frozen one) and writes it at once, so a recording of
// any length holds one frame; the file takes its name once N seconds are in.
void PanelFront::Record(std::string path, long seconds, long long start)
{
    // 5 seconds at 100 ms per frame gives 50 frames.
    const long long count = seconds * 1000 / kGifFrameMs;
    std::string error;
    const std::unique_ptr<PanelGifWriter> gif = PanelGifWriter::Open(
        path, services_.front()->Model().Width(), services_.front()->Model().Height(), kGifFrameMs, error);
    if (gif) error = Feed(*gif, count, start);
    // A null gif always comes with an error from Open, so the success branch only runs with a
    // writer.
    if (!error.empty())
        std::cerr << "signsim: " << error << '\n';
    else if (gif->Frames() == count)
        std::cerr << "signsim: wrote " << path << " (" << count << " frames)\n";
}

}  // namespace sim
