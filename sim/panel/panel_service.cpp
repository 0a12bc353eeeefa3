#include "sim/panel/panel_service.h"

#include "sim/files/image_decode.h"
#include "sim/sign/content_family.h"
#include "sim/sign/device_family.h"
#include "sim/sign/event_family.h"
#include "sim/sign/ogif_family.h"

namespace sim {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

display::Area AreaOf(const EventFamily::Area& area) { return {area.x, area.width, area.y, area.height}; }

std::optional<display::TableView> TableOf(const ContentFamily& content,
                                          const std::optional<ContentFamily::Selection>& selection, int loops,
                                          int seconds)
{
    if (!selection) return std::nullopt;
    return display::TableView{content.ProgramsIn(*selection), loops, seconds};
}

// Whether two programs play the same: a picture is its file's bytes decoded, so
// the bytes tell (a snapshot taken for an answer has no pictures decoded).
bool SameProgram(const display::ProgramView& a, const display::ProgramView& b)
{
    return a.hidden == b.hidden && a.text == b.text && a.options == b.options;
}

// Whether two states play the same (programs, tables, event windows), whatever
// their clocks, variables and device settings.
bool SamePlay(const display::PanelState& a, const display::PanelState& b)
{
    return std::equal(a.programs.begin(), a.programs.end(), b.programs.begin(), b.programs.end(),
                      [](const auto& x, const auto& y) {
                          return x.first == y.first && SameProgram(x.second, y.second);
                      }) &&
           a.ramTable == b.ramTable && a.flashTable == b.flashTable && a.event == b.event;
}

std::shared_ptr<const display::Picture> DecodePicture(std::span<const std::uint8_t> file)
{
    auto picture = DecodeObmp(file);
    if (!picture) picture = DecodeXbmp(file);
    if (!picture) return nullptr;
    return std::make_shared<const display::Picture>(
        display::Picture{picture->width, picture->height, std::move(picture->rgb)});
}

}  // namespace

PanelService::PanelService(Sign& sign, display::PanelModel model, bool frozen)
    : sign_(sign), model_(std::move(model)), frozen_(frozen), start_(Clock::now())
{
    sign.OnAnswered([this] { NoteAnswer(); });
}

PanelService::~PanelService() { sign_.OnAnswered(nullptr); }

long long PanelService::NowMs() const
{
    const std::lock_guard lock(mutex_);
    return frozen_ ? frozenMs_ : duration_cast<milliseconds>(Clock::now() - start_).count();
}

bool PanelService::Advance(long long ms)
{
    if (!frozen_ || ms < 0) return false;
    const std::lock_guard lock(mutex_);
    frozenMs_ += ms;
    return true;
}

void PanelService::NoteAnswer()
{
    // Most answers change neither what plays nor the clock (a probe, a variable, the
    // brightness): they cost the sign a look at two counters and the clock's mark,
    // not a snapshot.
    std::uint64_t changes = 0;
    std::optional<Clock::time_point> clockSetAt;
    sign_.Inspect([&](const std::vector<std::unique_ptr<CommandFamily>>& families) {
        for (const auto& family : families) {
            if (const auto* content = dynamic_cast<const ContentFamily*>(family.get()))
                changes += content->PlayChanges();
            if (const auto* events = dynamic_cast<const EventFamily*>(family.get()))
                changes += events->PlayChanges();
            if (const auto* device = dynamic_cast<const DeviceFamily*>(family.get()))
                clockSetAt = device->ClockSetAt();
        }
    });
    {
        const std::lock_guard lock(mutex_);
        if (changes == playChangesSeen_ && clockSetAt == clockSetAt_) return;
        playChangesSeen_ = changes;
    }
    Snapshot(NowMs(), false);
}

PanelService::Shot PanelService::Take()
{
    const long long now = NowMs();
    Shot shot;
    shot.virtualMs = now;
    shot.state = Snapshot(now, true);
    shot.frame = model_.Render(shot.state, now);
    shot.playing = model_.WhatPlays(shot.state, now);
    return shot;
}

display::PanelState PanelService::Snapshot(long long nowMs, bool withPictures)
{
    display::PanelState state;
    // The programs that are downloaded picture files, with the files' bytes.
    std::vector<std::pair<std::uint16_t, display::SharedBytes>> pictureFiles;
    std::shared_ptr<const ContentFamily::ProgramMap> programs;
    std::optional<Clock::time_point> setAt;
    long long setSeconds = 0;
    sign_.Inspect([&](const std::vector<std::unique_ptr<CommandFamily>>& families) {
        const ContentFamily* content = nullptr;
        const OgifFamily* images = nullptr;
        for (const auto& family : families) {
            if (const auto* c = dynamic_cast<const ContentFamily*>(family.get())) content = c;
            if (const auto* o = dynamic_cast<const OgifFamily*>(family.get())) images = o;
            if (const auto* device = dynamic_cast<const DeviceFamily*>(family.get())) {
                state.power = device->PowerOn();
                state.autoBrightness = device->BrightnessAuto();
                state.brightnessLevel = device->BrightnessLevel();
                if (device->ShowingId()) state.shownId = device->ShownId();
                const DeviceFamily::Countdown countdown = device->CountdownNow();
                state.countdown.shown = countdown.state != DeviceFamily::CountdownState::Stopped;
                state.countdown.running = countdown.state == DeviceFamily::CountdownState::Running;
                state.countdown.remainingSeconds = countdown.remainingSeconds;
                state.countdown.atMs = nowMs;
                setAt = device->ClockSetAt();
                setSeconds = device->ClockSetSeconds();
            }
            if (const auto* events = dynamic_cast<const EventFamily*>(family.get());
                events && events->InEventMode()) {
                display::EventView view;
                view.startFileId = events->StartFileId();
                for (int n = 1; n <= static_cast<int>(EventFamily::kWindows); ++n) {
                    const EventFamily::Window& w = events->WindowAt(n);
                    if (!w.defined) continue;
                    view.windows.push_back(
                        {AreaOf(w.area), w.options, w.asciiFont, w.asianFont, w.text, w.linkedFileId});
                }
                const EventFamily::Screen& screen = events->ScreenState();
                if (screen.cleared) view.cleared = AreaOf(screen.cleared->first);
                if (screen.flash && screen.flash->second) view.flashing = AreaOf(screen.flash->first);
                if (screen.moved)
                    view.moved = display::EventView::Move{(*screen.moved)[0], (*screen.moved)[1] == 1,
                                                          (*screen.moved)[2] == 1};
                view.directText = screen.directText;
                if (screen.directArea) view.directArea = AreaOf(*screen.directArea);
                state.event = std::move(view);
            }
        }
        if (content) {
            // The programs and files are shared, not copied: the sign waits for none of them.
            programs = content->SharedPrograms();
            if (images)
                for (const auto& [id, file] : images->Files()) pictureFiles.emplace_back(id, file.bytes);
            const ContentFamily::TableTiming timing = content->RamTableTiming();
            state.ramTable = TableOf(*content, content->RamTable(), timing.loops, timing.seconds);
            state.flashTable = TableOf(*content, content->FlashTable(), 0, 0);
            for (int i = 0; i < ContentFamily::kRamVariables; ++i)
                state.ramVariables[static_cast<std::size_t>(i)] = content->RamVariable(i);
            for (int i = 0; i < ContentFamily::kFlashVariables; ++i)
                state.flashVariables.push_back(content->FlashVariable(i));
        }
    });

    if (programs) {
        for (const auto& [id, program] : *programs)
            state.programs.emplace_hint(
                state.programs.end(), id,
                display::ProgramView{program.Hidden(), program.text, program.options, nullptr});
    }
    // Files whose program is gone, or replaced by a text, show no picture.
    std::erase_if(pictureFiles, [&](const auto& file) {
        const auto program = state.programs.find(file.first);
        return program == state.programs.end() || !program->second.text.SameBuffer(file.second);
    });
    std::vector<std::pair<std::uint16_t, std::shared_ptr<PictureSlot>>> pictures;
    {
        const std::lock_guard lock(mutex_);
        // A picture is decoded once per downloaded file; a file that is gone lets its picture go.
        std::map<std::uint16_t, std::shared_ptr<PictureSlot>> kept;
        for (auto& [id, bytes] : pictureFiles) {
            auto& slot = kept[id];
            if (const auto known = pictures_.find(id);
                known != pictures_.end() && known->second->file.SameBuffer(bytes))
                slot = known->second;
            else
                slot = std::make_shared<PictureSlot>(std::move(bytes));
            pictures.emplace_back(id, slot);
        }
        pictures_ = std::move(kept);
    }
    // Outside every lock and never for an answer: the first of the panel's threads
    // to need a picture decodes it, the others wait for that one.
    if (withPictures) {
        for (const auto& [id, slot] : pictures) {
            std::call_once(slot->decoded, [&slot = *slot] { slot.picture = DecodePicture(slot.file); });
            state.programs.at(id).picture = slot->picture;
        }
    }

    const std::lock_guard lock(mutex_);
    if (setAt && setAt != clockSetAt_) {
        // With a frozen clock a new setting counts from the virtual now; otherwise
        // from the moment TIME set it, on the host's clock.
        clockSetAt_ = setAt;
        clock_.epochMs = setSeconds * 1000;
        clock_.atMs = frozen_ ? nowMs : duration_cast<milliseconds>(*setAt - start_).count();
    }
    state.clock = clock_;
    if (!lastPlay_ || !SamePlay(*lastPlay_, state)) {
        lastPlay_ = state;
        playStartMs_ = nowMs;
    }
    state.playStartMs = playStartMs_;
    return state;
}

}  // namespace sim
