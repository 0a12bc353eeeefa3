/*
 * Renders the simulated sign at a virtual time and reports what plays. Render picks the source: an
 * event first, else the RAM table, the flash table, or the first shown program, with Current
 * walking the programs' lengths to find the one playing and its local time. Power off gives a dark
 * frame, and a shown id or countdown replaces all content with red text. An event draws its start
 * program, windows, direct text, move and flash in that order. Otherwise the slot's program is
 * drawn. Text goes through LayOutText, PlanRun and Place, so drawing and run lengths share one
 * timing table.
 */
#include "display/panel_model.h"

#include <algorithm>

#include "display/civil_time.h"
#include "display/text_layout.h"

namespace display {
namespace {

// Rounds toward negative infinity for positive b: -1500 / 1000 gives -2, so times just before 1970
// read the previous second.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A fixed scramble of an LED's place and a step, the same on every machine.
std::uint32_t Scramble(int x, int y, long long step)
{
    // Unsigned arithmetic wraps the same way everywhere, so each place and step always maps to the
    // same value. Snow passes step 0, giving each LED one fixed value.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(y) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(step) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Reads three bytes: red, green, blue. Example: (200, 100, 150) lights red and blue, giving 5,
// Pink.
LedColour ColourOfPixel(const std::uint8_t* rgb)
{
    // Each die is on when its channel is at least half.
    const int dies = (rgb[0] >= 128 ? 1 : 0) | (rgb[1] >= 128 ? 2 : 0) | (rgb[2] >= 128 ? 4 : 0);
    return static_cast<LedColour>(dies);
}

bool Passes(const Placement& p, int x, int y)
{
    switch (p.filter) {
        case Placement::Filter::None:
            return true;
        case Placement::Filter::Hidden:
            return false;
        case Placement::Filter::Snow:
            // Each LED gets a fixed threshold below entryMs and shows once snowMs reaches it, so
            // the lit share grows roughly linearly through the entry. The filter is set only while
            // t < entryMs, so entryMs is above zero here.
            return Scramble(x, y, 0) % static_cast<std::uint32_t>(p.entryMs) < p.snowMs;
        case Placement::Filter::Twinkle:
            // About three LEDs in four show at each step, with a new choice per step.
            return Scramble(x, y, p.twinkleStep) % 4 != 0;
    }
    return true;
}

}  // namespace

const char* PlaySourceName(PlaySource source)
{
    switch (source) {
        case PlaySource::Default:
            return "default";
        case PlaySource::Ram:
            return "ram";
        case PlaySource::Flash:
            return "flash";
        case PlaySource::Event:
            return "event";
        case PlaySource::None:
            break;
    }
    // None and any value outside the cases read "none".
    return "none";
}

PanelModel::PanelModel(int width, int height, Vocabulary vocabulary, std::shared_ptr<const PanelFonts> fonts)
    : width_(width), height_(height), vocabulary_(std::move(vocabulary)), fonts_(std::move(fonts))
{
}

// A zero width or height reaches the panel's edge, and the result is clipped to the panel.
// Example: panel 64 wide, x 50, width 0 or 30, both give width 14.
PanelModel::Rect PanelModel::AreaRect(const Area& area) const
{
    Rect rect{area.x, area.y, area.width == 0 ? width_ - area.x : area.width,
              area.height == 0 ? height_ - area.y : area.height};
    rect.width = std::max(0, std::min(rect.width, width_ - rect.x));
    rect.height = std::max(0, std::min(rect.height, height_ - rect.y));
    return rect;
}

// Sets source as an out value. A RAM table wins over a flash table, and both keep their order. Ids
// with no program are dropped. With no table, the first non-hidden program the container yields
// plays alone.
std::vector<std::uint16_t> PanelModel::Order(const PanelState& state, PlaySource& source) const
{
    const auto existing = [&](const TableView& table) {
        std::vector<std::uint16_t> ids;
        for (std::uint16_t id : table.fileIds) {
            if (state.programs.count(id)) ids.push_back(id);
        }
        return ids;
    };
    if (state.ramTable) {
        source = PlaySource::Ram;
        return existing(*state.ramTable);
    }
    if (state.flashTable) {
        source = PlaySource::Flash;
        return existing(*state.flashTable);
    }
    for (const auto& [id, program] : state.programs) {
        if (!program.hidden) {
            source = PlaySource::Default;
            return {id};
        }
    }
    source = PlaySource::None;
    return {};
}

// Pictures run a fixed length. Text is laid out with a default CivilTime, not the sign's clock.
// The result is at least 1 ms so cycle totals stay positive.
long long PanelModel::RunMs(const PanelState& state, const ProgramView& program, const Rect& rect) const
{
    if (program.picture) return kPictureRunMs;
    const PlayOptions options = ResolveOptions(InstOptionCodes(program.options), vocabulary_);
    const TextContext context{CivilTime{}, state.ramVariables, state.flashVariables};
    const LaidText text = LayOutText(program.text, options, context, *fonts_);
    return std::max<long long>(1, PlanRun(options, text.width, text.height, rect.width, rect.height).Total());
}

std::optional<PanelModel::Slot> PanelModel::Current(const PanelState& state,
                                                    const std::vector<std::uint16_t>& ids, PlaySource source,
                                                    long long elapsedMs) const
{
    if (ids.empty()) return std::nullopt;
    // A default program plays alone, so its local time is the whole elapsed time.
    if (source == PlaySource::Default) return Slot{ids.front(), elapsedMs};
    // Order sets Ram or Flash only when that table exists, so the dereference has a table.
    const TableView& table = source == PlaySource::Ram ? *state.ramTable : *state.flashTable;
    const Rect whole{0, 0, width_, height_};
    // Each program plays the table's seconds, else its own Seconds, else its loops of runs.
    std::vector<long long> lengths;
    long long total = 0;
    for (std::uint16_t id : ids) {
        const ProgramView& program = state.programs.at(id);
        const PlayOptions options = ResolveOptions(InstOptionCodes(program.options), vocabulary_);
        long long length = 0;
        // The table's seconds override every program. Otherwise a text program's own seconds
        // apply, else its runs times the table's loops, with loops below 1 counting as 1. Runs are
        // measured over the whole panel.
        if (table.seconds > 0)
            length = table.seconds * 1000LL;
        else if (!program.picture && options.secondsMs > 0)
            length = options.secondsMs;
        else
            length = std::max(1, table.loops) * RunMs(state, program, whole);
        lengths.push_back(length);
        total += length;
    }
    // Every length is at least 1 ms, so total is positive. Example: lengths 3000 and 5000 with
    // 10000 ms elapsed give at 2000, so the first program plays at 2000 ms.
    long long at = elapsedMs % total;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (at < lengths[i]) return Slot{ids[i], at};
        at -= lengths[i];
    }
    return Slot{ids.back(), 0};
}

void PanelModel::DrawText(LedFrame& frame, const PanelState& state, std::span<const std::uint8_t> bytes,
                          const PlayOptions& options, const Rect& rect, long long localMs,
                          long long virtualMs) const
{
    // The sign's clock reads epochMs at virtual time atMs and advances with virtual time.
    const long long clockMs = state.clock.epochMs + (virtualMs - state.clock.atMs);
    const TextContext context{CivilOfSeconds(FloorDiv(clockMs, 1000)), state.ramVariables,
                              state.flashVariables};
    const LaidText text = LayOutText(bytes, options, context, *fonts_);
    const RunPlan plan = PlanRun(options, text.width, text.height, rect.width, rect.height);
    // The run repeats, with t wrapping at its total. A zero total keeps t at 0.
    const long long t = plan.Total() > 0 ? localMs % plan.Total() : 0;
    const Placement place =
        Place(options, plan, RunSpan(text.width, text.height, rect.width, rect.height), t);
    // A hidden placement draws nothing at all.
    if (place.filter == Placement::Filter::Hidden) return;
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    for (const LaidText::Piece& piece : text.pieces) {
        if (piece.colour == LedColour::Off) continue;
        const int left = rect.x + place.x + piece.x;
        // Pieces align at the bottom of the text: a 7-high piece in 16-high text starts 9 rows
        // down.
        const int top = rect.y + place.y + (text.height - piece.height);
        // Pieces wholly outside the rectangle are skipped, and the loops below clip partial ones
        // to it.
        if (left >= right || left + piece.width <= rect.x || top >= bottom || top + piece.height <= rect.y)
            continue;
        for (int y = std::max(0, rect.y - top); y < piece.height && top + y < bottom; ++y) {
            for (int x = std::max(0, rect.x - left); x < piece.width && left + x < right; ++x) {
                bool lit = false;
                if (!piece.glyph) {
                    // A piece without a glyph draws as a hollow box outline.
                    lit = x == 0 || y == 0 || x == piece.width - 1 || y == piece.height - 1;
                } else {
                    const Glyph& g = *piece.glyph;
                    // Nearest-sample scaling: a glyph 16 high drawn 32 high reads source row y *
                    // 16 / 32, so each row doubles.
                    lit = g.Lit(x * g.width / piece.width, y * g.height / piece.height);
                }
                if (lit && Passes(place, left + x, top + y)) frame.Set(left + x, top + y, piece.colour);
            }
        }
    }
}

void PanelModel::DrawProgram(LedFrame& frame, const PanelState& state, const ProgramView& program,
                             const Rect& rect, long long localMs, long long virtualMs) const
{
    // Picture bytes are RGB, three per pixel, row by row. The picture is drawn at the top left,
    // cropped to the rectangle and not scaled.
    if (program.picture) {
        const Picture& picture = *program.picture;
        for (int y = 0; y < std::min(picture.height, rect.height); ++y) {
            for (int x = 0; x < std::min(picture.width, rect.width); ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                     static_cast<std::size_t>(x)) *
                    3;
                frame.Set(rect.x + x, rect.y + y, ColourOfPixel(&picture.rgb[at]));
            }
        }
        return;
    }
    DrawText(frame, state, program.text, ResolveOptions(InstOptionCodes(program.options), vocabulary_), rect,
             localMs, virtualMs);
}

void PanelModel::DrawEvent(LedFrame& frame, const PanelState& state, const EventView& event,
                           long long virtualMs) const
{
    // Elapsed time counts from playStartMs and is never negative.
    const long long elapsed = std::max(0LL, virtualMs - state.playStartMs);
    const Rect whole{0, 0, width_, height_};
    const auto fill = [&](const Rect& rect) {
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x) frame.Set(x, y, LedColour::Off);
    };
    // Later steps overwrite earlier ones: start program, cleared area, windows, direct text, move,
    // flash.
    if (event.startFileId) {
        if (const auto it = state.programs.find(*event.startFileId); it != state.programs.end())
            DrawProgram(frame, state, it->second, whole, elapsed, virtualMs);
    }
    if (event.cleared) fill(AreaRect(*event.cleared));
    for (const WindowView& window : event.windows) {
        const Rect rect = AreaRect(window.area);
        // Blanking first keeps the start program from showing through. A window linked to a
        // missing program stays blank.
        fill(rect);
        if (window.linkedFileId) {
            if (const auto it = state.programs.find(*window.linkedFileId); it != state.programs.end())
                DrawProgram(frame, state, it->second, rect, elapsed, virtualMs);
            continue;
        }
        const PlayOptions options = ResolveOptions(
            WindowOptionCodes(window.options, window.asciiFont, window.asianFont), vocabulary_);
        DrawText(frame, state, window.text, options, rect, elapsed, virtualMs);
    }
    if (event.directArea) {
        const Rect rect = AreaRect(*event.directArea);
        fill(rect);
        DrawText(frame, state, event.directText, ResolveOptions(OptionCodes{}, vocabulary_), rect, elapsed,
                 virtualMs);
    }
    if (event.moved && event.moved->lines > 0) {
        // The whole screen moves by its lines; the rows that leave come back on the
        // other side unless the move fills with black.
        const LedFrame before = frame;
        const int lines = event.moved->lines % std::max(1, height_);
        for (int y = 0; y < height_; ++y) {
            const int from = event.moved->down ? y - lines : y + lines;
            const bool outside = from < 0 || from >= height_;
            const int source = (from % height_ + height_) % height_;
            for (int x = 0; x < width_; ++x)
                frame.Set(x, y, outside && event.moved->black ? LedColour::Off : before.At(x, source));
        }
    }
    // The flashing area is blanked during odd half periods, so it shows first.
    if (event.flashing && (elapsed / kFlashHalfMs) % 2 == 1) fill(AreaRect(*event.flashing));
}

PanelView PanelModel::Render(const PanelState& state, long long virtualMs) const
{
    PanelView view{LedFrame(width_, height_), {}};
    LedFrame& frame = view.frame;
    Playing& playing = view.playing;
    // Under an event the reported file is the event's start file, with no option problems.
    if (state.event) {
        playing.source = PlaySource::Event;
        playing.fileId = state.event->startFileId;
    }
    // What plays from the programs and tables, also under the id, the countdown or a dark panel.
    std::optional<Slot> slot;
    // The slot is found even when power is off or an id shows, so Playing still reports the
    // program.
    if (!state.event) {
        const std::vector<std::uint16_t> ids = Order(state, playing.source);
        slot = Current(state, ids, playing.source, std::max(0LL, virtualMs - state.playStartMs));
        if (slot) {
            playing.fileId = slot->fileId;
            const ProgramView& program = state.programs.at(slot->fileId);
            if (!program.picture)
                playing.problems = ResolveOptions(InstOptionCodes(program.options), vocabulary_).problems;
        }
    }
    // The LEDs are left as constructed; brightness 0 alone darkens the frame.
    if (!state.power) {
        frame.brightness = 0;
        return view;
    }
    // Levels 0 to 7 become 1 to 8 eighths: level 3 gives 4, half brightness. Auto brightness is
    // full.
    frame.brightness = state.autoBrightness ? kFullBrightness : std::clamp(state.brightnessLevel, 0, 7) + 1;
    const Rect whole{0, 0, width_, height_};
    // A shown id takes precedence over the countdown.
    if (state.shownId || state.countdown.shown) {
        std::string text;
        if (state.shownId) {
            text = std::to_string(*state.shownId);
        } else {
            // A running countdown loses the whole seconds since atMs. Example: 3700 remaining with
            // 100 s passed gives 01:00:00.
            const long long passed =
                state.countdown.running ? std::max(0LL, (virtualMs - state.countdown.atMs) / 1000) : 0;
            const long long left = std::max(0LL, state.countdown.remainingSeconds - passed);
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60,
                          left % 60);
            text = buffer;
        }
        PlayOptions options;
        options.colour = LedColour::Red;
        // Drawn at time 0 of its run with default options in red, over the whole panel.
        DrawText(frame, state, std::vector<std::uint8_t>(text.begin(), text.end()), options, whole, 0,
                 virtualMs);
        return view;
    }
    if (state.event) {
        DrawEvent(frame, state, *state.event, virtualMs);
        return view;
    }
    if (slot) DrawProgram(frame, state, state.programs.at(slot->fileId), whole, slot->localMs, virtualMs);
    return view;
}

Playing PanelModel::WhatPlays(const PanelState& state, long long virtualMs) const
{
    // Renders a full frame only to return what plays.
    return Render(state, virtualMs).playing;
}

}  // namespace display
