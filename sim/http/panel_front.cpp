/*
 * Builds a panel service for each sign from one set of fonts and one vocabulary. As the
 * configuration asks, it then adds an HTTP panel over them and a thread that records the first
 * sign's panel as a GIF. A failure to load either, or to listen, ends Start with a message in
 * error. The destructor stops and joins the recorder before the HTTP panel goes.
 */
#include "sim/http/panel_front.h"

#include <chrono>
#include <iostream>

#include "sim/http/panel_gif.h"
#include "sim/panel/panel_files.h"
#include "sim/wire/tcp_listener.h"

namespace sim {

std::unique_ptr<PanelFront> PanelFront::Start(const std::vector<Sign*>& signs, const SimConfig& config,
                                              std::string& error)
{
    const auto fonts = LoadPanelFonts({}, error);
    if (!fonts) return nullptr;
    const auto vocabulary = LoadVocabulary(config.vocabularyFile, error);
    if (!vocabulary) return nullptr;
    std::vector<std::unique_ptr<PanelService>> services;
    std::vector<PanelService*> panels;
    for (Sign* sign : signs) {
        services.push_back(std::make_unique<PanelService>(
            *sign, display::PanelModel(config.panelWidth, config.panelHeight, *vocabulary, fonts),
            config.frozen));
        panels.push_back(services.back().get());
    }
    auto front = std::make_unique<PanelFront>(std::move(services), config);
    if (config.http) {
        // The first sign's service answers /, /panel.png and /state.json; the whole list serves
        // /signs/K/.
        front->http_ = HttpPanel::Start(*panels.front(), config.http->host, config.http->port, error, panels);
        if (!front->http_) return nullptr;
        if (!IsLoopbackAddress(front->http_->Host()))
            std::cerr << "signsim: warning: serving the panel on " << front->http_->Host() << ":"
                      << front->http_->Port() << ", where other machines can reach it\n";
    }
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
    // The frame count is seconds * 1000 / kGifFrameMs, rounded down.
    const long long count = seconds * 1000 / kGifFrameMs;
    std::unique_ptr<PanelGifWriter> gif;
    std::string error;
    long long written = 0;
    while (!stopping_ && written < count) {
        const PanelService::Shot shot = services_.front()->Take();
        if (!gif &&
            !(gif = PanelGifWriter::Open(path, shot.frame.width, shot.frame.height, kGifFrameMs, error)))
            break;
        // Each frame time the shot has passed takes this shot, so a frozen clock moved by three
        // frame times at once gets three copies of one frame.
        while (written < count && start + written * kGifFrameMs <= shot.virtualMs) {
            if (error = gif->Add(shot.frame); !error.empty()) break;
            ++written;
        }
        if (!error.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Finish runs only on a full recording. One cut short by a stop leaves gif to its destructor,
    // which removes the part file, and nothing is printed.
    if (error.empty() && written == count) error = gif->Finish();
    if (!error.empty())
        std::cerr << "signsim: " << error << '\n';
    else if (written == count)
        std::cerr << "signsim: wrote " << path << " (" << written << " frames)\n";
}

}  // namespace sim
