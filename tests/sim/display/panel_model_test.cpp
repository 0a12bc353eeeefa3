#include "display/panel_model.h"

#include <gtest/gtest.h>

#include "tests/sim/display/panel_fixture.h"

namespace {

using namespace paneltest;
using display::LedFrame;
using display::PanelState;

PanelState OneProgram(const std::string& text, const TextOptions& options)
{
    PanelState state;
    state.programs[1] = TextProgram(text, options);
    return state;
}

struct ActionCase {
    const char* name;
    int action;
    int speed;
    long long ms;
    const char* golden;
};

// "Hi" in 5x7 (10 x 7 LEDs) on a 20 x 9 panel rests at x 5, y 1. Every action at
// Fastest (128 LEDs a second) and Slow (16); MOVE_LEFT also at Fast (64), Medium (32)
// and Slowest (8), each 8 LEDs in, one LED short of its rest and at rest: n steps take
// ceil(n * 1000 / speed) ms.
const ActionCase kActions[] = {
#include "tests/sim/display/golden_actions.inc"
};

class ActionFrames : public testing::TestWithParam<ActionCase> {};

TEST_P(ActionFrames, MatchTheTimingTable)
{
    const ActionCase& c = GetParam();
    const auto model = Model(20, 9);
    const PanelState state = OneProgram("Hi", {.action = c.action, .speed = c.speed});
    Expect(c.name, model.Render(state, c.ms), c.golden);
}

INSTANTIATE_TEST_SUITE_P(EachActionAndSpeed, ActionFrames, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<ActionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
