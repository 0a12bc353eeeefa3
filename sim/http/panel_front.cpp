#include "sim/http/panel_front.h"

#include <chrono>
#include <iostream>

#include "sim/http/panel_gif.h"
#include "sim/panel/panel_files.h"
#include "sim/wire/tcp_listener.h"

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
    if (config.http) {
        front->http_ = HttpPanel::Start(*front->service_, config.http->host, config.http->port, error);
        if (!front->http_) return nullptr;
        if (!IsLoopbackAddress(front->http_->Host()))
            std::cerr << "signsim: warning: serving the panel on " << front->http_->Host() << ":"
                      << front->http_->Port() << ", where other machines can reach it\n";
    }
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
    http_.reset();
}

std::string PanelFront::ReadyWords() const
{
    return http_ ? " http=" + http_->Host() + ":" + std::to_string(http_->Port()) : "";
}

// Takes a frame at every kGifFrameMs of virtual time from now on (as the clock
// runs, or as /advance moves a frozen one) and writes it at once, so a recording of
// any length holds one frame; the file takes its name once N seconds are in.
void PanelFront::Record(std::string path, long seconds, long long start)
{
    const long long count = seconds * 1000 / kGifFrameMs;
    std::unique_ptr<PanelGifWriter> gif;
    std::string error;
    long long written = 0;
    while (!stopping_ && written < count) {
        const PanelService::Shot shot = service_->Take();
        if (!gif &&
            !(gif = PanelGifWriter::Open(path, shot.frame.width, shot.frame.height, kGifFrameMs, error)))
            break;
        while (written < count && start + written * kGifFrameMs <= shot.virtualMs) {
            if (error = gif->Add(shot.frame); !error.empty()) break;
            ++written;
        }
        if (!error.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (error.empty() && written == count) error = gif->Finish();
    if (!error.empty())
        std::cerr << "signsim: " << error << '\n';
    else if (written == count)
        std::cerr << "signsim: wrote " << path << " (" << written << " frames)\n";
}

}  // namespace sim
