#pragma once

#include <optional>
#include <string>

#include "display/play_options.h"

namespace display {

// How long one run of a laid-out text lasts in a rectangle, and where the text
// stands at a time into the run: the timing table in code.
struct RunPlan {
    long long entryMs = 0;
    long long holdMs = 0;
    long long exitMs = 0;
    long long Total() const { return entryMs + holdMs + exitMs; }
};

// A text of tw x th LEDs in a rectangle of w x h, and where it rests there (centred
// when it fits, else at the top left).
struct RunSpan {
    int tw = 0, th = 0, w = 0, h = 0;
    int restX = 0, restY = 0;
    RunSpan(int textWidth, int textHeight, int rectWidth, int rectHeight);
};

// Where the text stands at a time into its run, and which of its LEDs show.
struct Placement {
    int x = 0;
    int y = 0;
    enum class Filter { None, Snow, Twinkle, Hidden } filter = Filter::None;
    long long snowMs = 0;       // Snow: time into the entry
    long long entryMs = 0;      // Snow: the entry's length
    long long twinkleStep = 0;  // Twinkle: the pattern's number
};

// A moment of a run, as an action's placement reads it.
struct RunMoment {
    const RunSpan& span;
    const RunPlan& plan;
    long long t;         // time into the run
    bool entering;       // before the hold
    bool leaving;        // after the hold
    long long stepsIn;   // LEDs moved since the run began
    long long stepsOut;  // LEDs moved since the exit began
};

// One action, one row: its names in the vocabulary (English, and Chinese when it has
// one), how long its run lasts and where the text stands during it.
struct ActionEffect {
    Action action;
    const char* name;
    const char* chineseName;  // nullptr when the vocabulary has none
    RunPlan (*plan)(const RunSpan& span, int speed, long long holdMs);
    void (*place)(const RunMoment& moment, Placement& placement);
};

const ActionEffect& EffectOf(Action action);
// The action a vocabulary name stands for; nullopt for a name the panel does not play.
std::optional<Action> ActionOfName(const std::string& name);

RunPlan PlanRun(const PlayOptions& options, int textWidth, int textHeight, int rectWidth, int rectHeight);
Placement Place(const PlayOptions& options, const RunPlan& plan, const RunSpan& span, long long t);

}  // namespace display
