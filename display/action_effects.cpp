/*
 * Holds the table of play actions and turns an action into timing and position. PlanRun raises the
 * stay to the panel's minimum hold and asks the action's plan function for entry, hold and exit
 * lengths. Place builds a RunMoment for a time into that run, counting the LEDs moved so far at
 * the option's speed, and lets the action's place function shift or filter the text from its rest
 * point. EffectOf and ActionOfName look actions up in the same table, by value or by English or
 * Chinese name. Plan and place must get the same span and speed so the steps line up with the
 * phase lengths.
 */
#include "display/action_effects.h"

#include <algorithm>
#include <array>

#include "display/panel_model.h"

namespace display {
namespace {

// Time to move steps LEDs at speed LEDs per second, rounded up so the move completes; negative
// steps count as zero. Assumes a positive speed. Example: 10 steps at speed 3 gives (10000 + 2) /
// 3 = 3334 ms.
long long MsFor(long long steps, int speed) { return (std::max(0LL, steps) * 1000 + speed - 1) / speed; }
// LEDs moved in ms at speed, rounded toward zero: 3334 ms at speed 3 gives 10.
long long Steps(long long ms, int speed) { return ms * speed / 1000; }
// Clamps a long long position into int range so far-off positions cannot wrap.
int At(long long v) { return static_cast<int>(std::clamp(v, -1'000'000LL, 1'000'000LL)); }

// No entry or exit: the whole run is the hold. Hold, Twinkle and HoldFlash share it.
RunPlan HoldPlan(const RunSpan&, int, long long hold) { return {0, hold, 0}; }
void StayPlace(const RunMoment&, Placement&) {}

// Entries are searched in order. EffectOf falls back to the first, Hold, for an action not listed.
constexpr std::array kEffects{
    ActionEffect{Action::Hold, "HOLD", "静止", HoldPlan, StayPlace},
    ActionEffect{Action::MoveLeft, "MOVE_LEFT", "左移",
                 [](const RunSpan& s, int speed, long long hold) {
                     // Enters from the right edge to rest, holds, then exits until its right edge
                     // passes 0. Example: w 64, tw 20, restX 22, speed 32: entry MsFor(42, 32) =
                     // 1313 ms, exit MsFor(42, 32) = 1313 ms.
                     return RunPlan{MsFor(s.w - s.restX, speed), hold, MsFor(s.restX + s.tw, speed)};
                 },
                 [](const RunMoment& m, Placement& p) {
                     // The max stops the text at restX, so the rounded-up entry time ends exactly
                     // at rest. Leaving counts only the steps since the exit began.
                     if (m.entering) p.x = At(std::max<long long>(m.span.restX, m.span.w - m.stepsIn));
                     if (m.leaving) p.x = At(m.span.restX - m.stepsOut);
                 }},
    ActionEffect{Action::MoveRight, "MOVE_RIGHT", "右移",
                 [](const RunSpan& s, int speed, long long hold) {
                     // The mirror of MOVE_LEFT: entry from x = -tw, exit past the right edge.
                     return RunPlan{MsFor(s.restX + s.tw, speed), hold, MsFor(s.w - s.restX, speed)};
                 },
                 [](const RunMoment& m, Placement& p) {
                     if (m.entering) p.x = At(std::min<long long>(m.span.restX, -m.span.tw + m.stepsIn));
                     if (m.leaving) p.x = At(m.span.restX + m.stepsOut);
                 }},
    ActionEffect{Action::MoveUp, "MOVE_UP", "上移",
                 [](const RunSpan& s, int speed, long long hold) {
                     // The vertical forms below follow the horizontal ones, with h, th and restY
                     // in place of w, tw and restX.
                     return RunPlan{MsFor(s.h - s.restY, speed), hold, MsFor(s.restY + s.th, speed)};
                 },
                 [](const RunMoment& m, Placement& p) {
                     if (m.entering) p.y = At(std::max<long long>(m.span.restY, m.span.h - m.stepsIn));
                     if (m.leaving) p.y = At(m.span.restY - m.stepsOut);
                 }},
    ActionEffect{Action::MoveDown, "MOVE_DOWN", "下移",
                 [](const RunSpan& s, int speed, long long hold) {
                     return RunPlan{MsFor(s.restY + s.th, speed), hold, MsFor(s.h - s.restY, speed)};
                 },
                 [](const RunMoment& m, Placement& p) {
                     if (m.entering) p.y = At(std::min<long long>(m.span.restY, -m.span.th + m.stepsIn));
                     if (m.leaving) p.y = At(m.span.restY + m.stepsOut);
                 }},
    ActionEffect{Action::ScrollLeft, "SCROLL_LEFT", "连续左移",
                 [](const RunSpan& s, int speed, long long) {
                     // One continuous pass from x = w to x = -tw with no hold or exit, so the stay
                     // is ignored.
                     return RunPlan{MsFor(s.w + s.tw, speed), 0, 0};
                 },
                 [](const RunMoment& m, Placement& p) { p.x = At(m.span.w - m.stepsIn); }},
    ActionEffect{Action::ScrollUp, "SCROLL_UP", "连续上移",
                 [](const RunSpan& s, int speed, long long) {
                     return RunPlan{MsFor(s.h + s.th, speed), 0, 0};
                 },
                 [](const RunMoment& m, Placement& p) { p.y = At(m.span.h - m.stepsIn); }},
    ActionEffect{Action::Snow, "SNOW", "飘雪",
                 [](const RunSpan& s, int speed, long long hold) {
                     // Entry lasts as long as h steps take, then the hold; there is no exit.
                     return RunPlan{MsFor(s.h, speed), hold, 0};
                 },
                 [](const RunMoment& m, Placement& p) {
                     // After the entry the text shows unfiltered at rest.
                     if (!m.entering) return;
                     p.filter = Placement::Filter::Snow;
                     // Passes uses snowMs against entryMs to reveal a growing share of the LEDs.
                     p.snowMs = m.t;
                     p.entryMs = m.plan.entryMs;
                 }},
    ActionEffect{Action::Twinkle, "TWINKLE", "闪烁", HoldPlan,
                 [](const RunMoment& m, Placement& p) {
                     p.filter = Placement::Filter::Twinkle;
                     // The pattern changes once every kTwinkleSteps LEDs of movement, so its rate
                     // follows the speed.
                     p.twinkleStep = m.stepsIn / PanelModel::kTwinkleSteps;
                 }},
    ActionEffect{Action::HoldFlash, "HOLD_FLASH", nullptr, HoldPlan,
                 [](const RunMoment& m, Placement& p) {
                     // Odd half periods hide the text, so the text shows in the first half period.
                     if ((m.t / PanelModel::kFlashHalfMs) % 2 == 1) p.filter = Placement::Filter::Hidden;
                 }},
};

}  // namespace

// Centring rounds down: tw 20 in w 63 gives restX 21. Text larger than the rectangle rests at 0.
RunSpan::RunSpan(int textWidth, int textHeight, int rectWidth, int rectHeight)
    : tw(textWidth),
      th(textHeight),
      w(rectWidth),
      h(rectHeight),
      restX(textWidth <= rectWidth ? (rectWidth - textWidth) / 2 : 0),
      restY(textHeight <= rectHeight ? (rectHeight - textHeight) / 2 : 0)
{
}

const ActionEffect& EffectOf(Action action)
{
    for (const ActionEffect& effect : kEffects)
        if (effect.action == action) return effect;
    return kEffects.front();
}

// The null check is needed because HOLD_FLASH has no Chinese name. Only its English name finds it.
std::optional<Action> ActionOfName(const std::string& name)
{
    for (const ActionEffect& effect : kEffects) {
        if (name == effect.name || (effect.chineseName && name == effect.chineseName)) return effect.action;
    }
    return std::nullopt;
}

RunPlan PlanRun(const PlayOptions& o, int tw, int th, int w, int h)
{
    // Any stay below kMinHoldMs, including zero or negative, is raised to it.
    const long long hold = std::max<long long>(o.stayMs, PanelModel::kMinHoldMs);
    return EffectOf(o.action).plan(RunSpan(tw, th, w, h), o.speed, hold);
}

Placement Place(const PlayOptions& o, const RunPlan& plan, const RunSpan& span, long long t)
{
    // Starts at the rest point, so actions that leave x or y alone show the text there.
    Placement p{span.restX, span.restY};
    // Entering holds while t < entryMs, and leaving holds from entryMs + holdMs on. Both are false
    // during the hold. stepsOut is negative before the exit but is read only when leaving.
    const RunMoment moment{span,
                           plan,
                           t,
                           t < plan.entryMs,
                           t >= plan.entryMs + plan.holdMs,
                           Steps(t, o.speed),
                           Steps(t - plan.entryMs - plan.holdMs, o.speed)};
    EffectOf(o.action).place(moment, p);
    return p;
}

}  // namespace display
