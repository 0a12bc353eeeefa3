#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/command_line.h"
#include "sim/panel/frame_sink.h"
#include "sim/panel/panel_service.h"
#include "sim/sign/sign.h"

namespace sim {

// What signsim runs for its panel: the model with its fonts and vocabulary and the
// recorder of --render-gif; the HTTP front of --http (sim/http) serves its service.
class PanelFront {
public:
    static constexpr int kGifFrameMs = 100;

    // Whether the command line asks for the panel at all.
    static bool Wanted(const SimConfig& config) { return config.http || !config.gifFile.empty(); }
    // Loads the fonts and vocabulary, with a panel for each sign, and starts
    // recording the first; nullptr and a message (a missing font file names its
    // Debian package) when it cannot.
    static std::unique_ptr<PanelFront> Start(const std::vector<Sign*>& signs, const SimConfig& config,
                                             std::string& error);

    PanelFront(std::vector<std::unique_ptr<PanelService>> services, const SimConfig& config);
    ~PanelFront();
    PanelFront(const PanelFront&) = delete;
    PanelFront& operator=(const PanelFront&) = delete;

    // Every sign's panel, the first first (the HTTP front's /signs/K/).
    std::vector<PanelService*> Services() const;

private:
    // startMs is taken before the recorder's thread runs, so the recording begins
    // at the ready line however late the thread is scheduled.
    void Record(std::string path, long seconds, long long startMs);
    // Hands the sink a frame at every frameMs of virtual time from startMs on until
    // count frames are in; an error message, empty when all went in.
    std::string Feed(FrameSink& sink, long long count, long long startMs);

    std::vector<std::unique_ptr<PanelService>> services_;  // the first is the one recorded
    std::atomic<bool> stopping_{false};
    std::thread recorder_;
};

}  // namespace sim
