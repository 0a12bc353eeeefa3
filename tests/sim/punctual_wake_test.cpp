#include "sim/wire/punctual_wake.h"

#include <gtest/gtest.h>

using sim::PunctualWake;
using Clock = PunctualWake::Clock;
using std::chrono::microseconds;

namespace {

const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);

// Sleeps that each end `late` after they were asked to.
void Sleeps(PunctualWake& wake, int count, Clock::duration late)
{
    for (int k = 0; k < count; ++k) {
        const Clock::time_point asked = wake.SleepUntil(t0);
        wake.Woke(asked, asked + late);
    }
}

}  // namespace

TEST(PunctualWake, SleepsUntilThePointWhileNoSleepWasLate)
{
    PunctualWake wake;
    EXPECT_EQ(wake.SleepUntil(t0), t0);
    Sleeps(wake, 10, Clock::duration{});
    EXPECT_EQ(wake.SleepUntil(t0), t0);
}

TEST(PunctualWake, TheMarginFollowsHowLateTheSleepsWoke)
{
    PunctualWake wake;
    Sleeps(wake, 40, microseconds(60));
    EXPECT_LE(wake.Margin(), microseconds(60)) << "never more than the sleeps were late";
    EXPECT_GE(wake.Margin(), microseconds(59));
    EXPECT_EQ(wake.SleepUntil(t0), t0 - wake.Margin());

    // One sleep on time hardly moves it: the margin keeps to the late end.
    Sleeps(wake, 1, Clock::duration{});
    EXPECT_GE(wake.Margin(), microseconds(57));
    // Sleeps that stay on time bring it down.
    Sleeps(wake, 400, Clock::duration{});
    EXPECT_LT(wake.Margin(), microseconds(1));
}

TEST(PunctualWake, TheMarginStaysWithinItsLimit)
{
    PunctualWake wake;
    Sleeps(wake, 100, PunctualWake::kMaxMargin);
    EXPECT_LE(wake.Margin(), PunctualWake::kMaxMargin);
    EXPECT_GE(wake.Margin(), PunctualWake::kMaxMargin - microseconds(1));
}

TEST(PunctualWake, ABusyMachinesDelaysAndEarlyWakesDoNotRaiseTheMargin)
{
    // A loop run milliseconds late was held up by other work, not by its timer: waiting
    // awake that long would not help.
    PunctualWake wake;
    Sleeps(wake, 40, microseconds(60));
    const Clock::duration margin = wake.Margin();
    Sleeps(wake, 100, std::chrono::milliseconds(5));
    EXPECT_EQ(wake.Margin(), margin);
    // A sleep that ended before it was asked to counts as on time.
    PunctualWake early;
    Sleeps(early, 10, -microseconds(30));
    EXPECT_EQ(early.Margin(), Clock::duration{});
}

TEST(PunctualWake, WaitsOutTheRestAwake)
{
    const Clock::time_point at = Clock::now() + microseconds(300);
    PunctualWake::WaitOut(at);
    EXPECT_GE(Clock::now(), at);
    PunctualWake::WaitOut(at - microseconds(300));  // already past: returns at once
}
