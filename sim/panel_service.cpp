/*
 * Builds the panel's picture of a running sign and keeps its virtual clock. Snapshot runs inside
 * the sign's Inspect callback. It finds the content, image, device and event families by their
 * dynamic type and copies their state into a PanelState. Then, under the service mutex, it applies
 * a newly set sign clock and resets the play start when what plays differs from the last snapshot.
 * The constructor hooks Snapshot onto every sign answer, so a change is dated when it is answered.
 * Take snapshots at one virtual instant and renders that state. NowMs and Advance read the frozen
 * or host-based clock and move it on.
 */
#include "sim/panel_service.h"

#include "sim/content_family.h"
#include "sim/device_family.h"
#include "sim/event_family.h"
#include "sim/image_decode.h"
#include "sim/ogif_family.h"

namespace sim {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// Brace initialisation is positional, so display::Area must take its members in the order x,
// width, y, height.
display::Area AreaOf(const EventFamily::Area& area) { return {area.x, area.width, area.y, area.height}; }

std::optional<display::TableView> TableOf(const ContentFamily& content,
                                          const std::optional<ContentFamily::Selection>& selection, int loops,
                                          int seconds)
{
    // No selected table means no table view at all.
    if (!selection) return std::nullopt;
    return display::TableView{content.ProgramsIn(*selection), loops, seconds};
}

// Whether two states play the same (programs, tables, event windows), whatever
// their clocks, variables and device settings.
bool SamePlay(const display::PanelState& a, const display::PanelState& b)
{
    // Clocks, variables and device settings are left out of the comparison. Changing only those
    // keeps the current playStartMs_.
    return a.programs == b.programs && a.ramTable == b.ramTable && a.flashTable == b.flashTable &&
           a.event == b.event;
}

}  // namespace

PanelService::PanelService(Sign& sign, display::PanelModel model, bool frozen)
    : sign_(sign), model_(std::move(model)), frozen_(frozen), start_(Clock::now())
{
    // The snapshot is thrown away. What matters is its side effect on lastPlay_, playStartMs_ and
    // the stored clock, taken at the virtual time of the answer.
    sign.OnAnswered([this] { Snapshot(NowMs()); });
}

// The callback is cleared so the sign no longer calls into this object once it is destroyed.
PanelService::~PanelService() { sign_.OnAnswered(nullptr); }

long long PanelService::NowMs() const
{
    const std::lock_guard lock(mutex_);
    // A frozen clock reports only what Advance added. Otherwise it reports milliseconds of the
    // steady clock since construction.
    return frozen_ ? frozenMs_ : duration_cast<milliseconds>(Clock::now() - start_).count();
}

bool PanelService::Advance(long long ms)
{
    // Negative steps are refused so virtual time never goes back.
    if (!frozen_ || ms < 0) return false;
    const std::lock_guard lock(mutex_);
    frozenMs_ += ms;
    return true;
}

PanelService::Shot PanelService::Take()
{
    // One reading of now serves the snapshot, the render and WhatPlays, so all three describe the
    // same instant.
    const long long now = NowMs();
    Shot shot;
    shot.virtualMs = now;
    shot.state = Snapshot(now);
    shot.frame = model_.Render(shot.state, now);
    shot.playing = model_.WhatPlays(shot.state, now);
    return shot;
}

display::PanelState PanelService::Snapshot(long long nowMs)
{
    display::PanelState state;
    std::optional<Clock::time_point> setAt;
    long long setSeconds = 0;
    sign_.Inspect([&](const std::vector<std::unique_ptr<CommandFamily>>& families) {
        const ContentFamily* content = nullptr;
        const OgifFamily* images = nullptr;
        for (const auto& family : families) {
            // If several families share a type, the last one in the list is used.
            if (const auto* c = dynamic_cast<const ContentFamily*>(family.get())) content = c;
            if (const auto* o = dynamic_cast<const OgifFamily*>(family.get())) images = o;
            if (const auto* device = dynamic_cast<const DeviceFamily*>(family.get())) {
                state.power = device->PowerOn();
                state.autoBrightness = device->BrightnessAuto();
                state.brightnessLevel = device->BrightnessLevel();
                // shownId is set only while an id is shown, and otherwise keeps its default.
                if (device->ShowingId()) state.shownId = device->ShownId();
                const DeviceFamily::Countdown countdown = device->CountdownNow();
                state.countdown.shown = countdown.state != DeviceFamily::CountdownState::Stopped;
                state.countdown.running = countdown.state == DeviceFamily::CountdownState::Running;
                state.countdown.remainingSeconds = countdown.remainingSeconds;
                // The countdown is stamped with the snapshot's virtual time, so remainingSeconds
                // counts from that moment.
                state.countdown.atMs = nowMs;
                setAt = device->ClockSetAt();
                setSeconds = device->ClockSetSeconds();
            }
            if (const auto* events = dynamic_cast<const EventFamily*>(family.get());
                events && events->InEventMode()) {
                display::EventView view;
                view.startFileId = events->StartFileId();
                // Windows are numbered 1 to kWindows inclusive. Undefined ones are skipped, so
                // view.windows lists only defined windows, in number order.
                for (int n = 1; n <= static_cast<int>(EventFamily::kWindows); ++n) {
                    const EventFamily::Window& w = events->WindowAt(n);
                    if (!w.defined) continue;
                    view.windows.push_back(
                        {AreaOf(w.area), w.options, w.asciiFont, w.asianFont, w.text, w.linkedFileId});
                }
                const EventFamily::Screen& screen = events->ScreenState();
                if (screen.cleared) view.cleared = AreaOf(screen.cleared->first);
                // A flash area counts only while its flag is true.
                if (screen.flash && screen.flash->second) view.flashing = AreaOf(screen.flash->first);
                if (screen.moved)
                    view.moved = display::EventView::Move{(*screen.moved)[0], (*screen.moved)[1] == 1,
                                                          (*screen.moved)[2] == 1};
                view.directText = screen.directText;
                if (screen.directArea) view.directArea = AreaOf(*screen.directArea);
                state.event = std::move(view);
            }
        }
        // Without a content family, programs, tables and variables stay at their defaults.
        if (content) {
            for (const auto& [id, program] : content->Programs()) {
                display::ProgramView view{program.Hidden(), program.text, program.options, nullptr};
                if (images) {
                    if (const auto file = images->Files().find(id); file != images->Files().end()) {
                        // Pictures are decoded once per downloaded file.
                        auto& cached = pictures_[id];
                        // The file is decoded again when its size changed or nothing usable is
                        // cached. A failed decode stores nullptr, so the next snapshot tries
                        // again.
                        if (!cached.second || cached.first != file->second.bytes.size()) {
                            auto picture = DecodeObmp(file->second.bytes);
                            // OBMP is tried first and XBMP only when that fails.
                            if (!picture) picture = DecodeXbmp(file->second.bytes);
                            cached = {file->second.bytes.size(),
                                      picture ? std::make_shared<const display::Picture>(display::Picture{
                                                    picture->width, picture->height, picture->rgb})
                                              : nullptr};
                        }
                        view.picture = cached.second;
                    }
                }
                state.programs.emplace(id, std::move(view));
            }
            const ContentFamily::TableTiming timing = content->RamTableTiming();
            // Only the RAM table carries loop and seconds timing; the flash table gets 0 and 0.
            state.ramTable = TableOf(*content, content->RamTable(), timing.loops, timing.seconds);
            state.flashTable = TableOf(*content, content->FlashTable(), 0, 0);
            // RAM variables fill fixed slots by index. Flash variables are appended to a fresh
            // state, so there are exactly kFlashVariables of them.
            for (int i = 0; i < ContentFamily::kRamVariables; ++i)
                state.ramVariables[static_cast<std::size_t>(i)] = content->RamVariable(i);
            for (int i = 0; i < ContentFamily::kFlashVariables; ++i)
                state.flashVariables.push_back(content->FlashVariable(i));
        }
    });

    // The service mutex is taken only after Inspect has returned, so it is never held while the
    // families are read.
    const std::lock_guard lock(mutex_);
    // Only a new setting time resets the clock. Example: TIME sets 1000 s, 5000 ms after start, on
    // a running clock. That gives epochMs 1000000 and atMs 5000, and the shown time then advances
    // with virtual ms.
    if (setAt && setAt != clockSetAt_) {
        // With a frozen clock a new setting counts from the virtual now; otherwise
        // from the moment TIME set it, on the host's clock.
        clockSetAt_ = setAt;
        clock_.epochMs = setSeconds * 1000;
        // A frozen clock starts the setting at the virtual now, because host time does not move
        // virtual time.
        clock_.atMs = frozen_ ? nowMs : duration_cast<milliseconds>(*setAt - start_).count();
    }
    state.clock = clock_;
    // The first snapshot, or any change in programs, tables or event windows, restarts play at
    // nowMs. An unchanged play keeps its earlier start.
    if (!lastPlay_ || !SamePlay(*lastPlay_, state)) {
        lastPlay_ = state;
        playStartMs_ = nowMs;
    }
    state.playStartMs = playStartMs_;
    return state;
}

}  // namespace sim
