#include "sim/panel/panel_service.h"

#include "sim/sign/panel_source.h"

namespace sim {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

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
    PanelMarks marks;
    sign_.Inspect([&](const std::vector<std::unique_ptr<CommandFamily>>& families) {
        for (const auto& family : families)
            if (const PanelSource* source = family->Panel()) source->Mark(marks);
    });
    {
        const std::lock_guard lock(mutex_);
        if (marks.playChanges == playChangesSeen_ && marks.clockSetAt == clockSetAt_) return;
        playChangesSeen_ = marks.playChanges;
    }
    Snapshot(NowMs(), false);
}

PanelService::Shot PanelService::Take()
{
    const long long now = NowMs();
    Shot shot;
    shot.virtualMs = now;
    shot.state = Snapshot(now, true);
    display::PanelView view = model_.Render(shot.state, now);
    shot.frame = std::move(view.frame);
    shot.playing = std::move(view.playing);
    return shot;
}

display::PanelState PanelService::Snapshot(long long nowMs, bool withPictures)
{
    PanelDraft draft;
    draft.nowMs = nowMs;
    sign_.Inspect([&](const std::vector<std::unique_ptr<CommandFamily>>& families) {
        for (const auto& family : families)
            if (const PanelSource* source = family->Panel()) source->Describe(draft);
    });
    display::PanelState& state = draft.state;
    for (const auto& fill : draft.afterwards) fill(state);
    // Files whose program is gone, or replaced by a text, show no picture.
    std::erase_if(draft.pictures, [&](const auto& file) {
        const auto program = state.programs.find(file.first);
        return program == state.programs.end() || !program->second.text.SameBuffer(file.second->File());
    });
    // Outside the sign's lock and never for an answer.
    if (withPictures)
        for (const auto& [id, slot] : draft.pictures) state.programs.at(id).picture = slot->Picture();

    const std::lock_guard lock(mutex_);
    if (draft.clockSetAt && draft.clockSetAt != clockSetAt_) {
        // With a frozen clock a new setting counts from the virtual now; otherwise
        // from the moment TIME set it, on the host's clock.
        clockSetAt_ = draft.clockSetAt;
        clock_.epochMs = draft.clockSetSeconds * 1000;
        clock_.atMs = frozen_ ? nowMs : duration_cast<milliseconds>(*draft.clockSetAt - start_).count();
    }
    state.clock = clock_;
    if (!lastPlay_ || !SamePlay(*lastPlay_, state)) {
        lastPlay_ = state;
        playStartMs_ = nowMs;
    }
    state.playStartMs = playStartMs_;
    return std::move(draft.state);
}

}  // namespace sim
