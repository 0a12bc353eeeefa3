#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "display/panel_model.h"
#include "display/panel_state.h"
#include "sim/sign/sign.h"

namespace sim {

// The panel of a running sign: reads the families' state between answers, keeps
// the virtual clock (the host's monotonic clock, or held with --frozen and moved
// by Advance) and notes when what plays began. Safe to use from several threads.
class PanelService {
public:
    using Clock = std::chrono::steady_clock;

    // Follows every answer of the sign, so a change starts its play at the virtual
    // time it was answered, also while nobody looks at the panel.
    PanelService(Sign& sign, display::PanelModel model, bool frozen);
    ~PanelService();
    PanelService(const PanelService&) = delete;
    PanelService& operator=(const PanelService&) = delete;

    struct Shot {
        display::PanelState state;
        display::LedFrame frame;
        display::Playing playing;
        long long virtualMs = 0;
    };
    // The sign's state and its frame now.
    Shot Take();

    bool Frozen() const { return frozen_; }
    long long NowMs() const;
    // Moves a frozen clock on; false when the clock is not frozen.
    bool Advance(long long ms);
    const display::PanelModel& Model() const { return model_; }

private:
    // After an answer: a snapshot when what plays may have changed, so its play
    // starts at the time of that answer.
    void NoteAnswer();
    // The state the families describe, shared rather than copied under the sign's
    // lock. Pictures are decoded (once, by their family) only withPictures, so an
    // answer never waits for one.
    display::PanelState Snapshot(long long nowMs, bool withPictures);

    Sign& sign_;
    const display::PanelModel model_;
    const bool frozen_;
    const Clock::time_point start_;
    mutable std::mutex mutex_;
    long long frozenMs_ = 0;
    // What plays, to tell when it changes; the start of its play.
    std::optional<display::PanelState> lastPlay_;
    long long playStartMs_ = 0;
    std::optional<Clock::time_point> clockSetAt_;
    display::SignClock clock_;
    std::uint64_t playChangesSeen_ = 0;
};

}  // namespace sim
