/*
 * Exercises the simulator's device command family with requests built by the bench's device frame
 * builders. A hand-moved clock drives it, so elapsed time is exact. Each test sends frames through
 * Handle and then checks the family's accessors. Some tests instead rebuild the whole reply frame
 * and decode it with the bench's own reply readers, so both sides of the protocol are checked
 * against each other.
 */
#include "sim/sign/device_family.h"

#include <gtest/gtest.h>

#include "bench/device/clock_frames.h"
#include "bench/device/device_frames.h"
#include "bench/device/device_replies.h"
#include "protocol/frame_text.h"
#include "sim/wire/reply_plan.h"
#include "tests/support/frame_bytes.h"

using sim::DeviceFamily;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A device family on a clock the test moves by hand.
struct FakeClock {
    DeviceFamily::Clock::time_point at{};
    void Advance(int seconds) { at += std::chrono::seconds(seconds); }
};

class DeviceFamilyTest : public ::testing::Test {
protected:
    // The family reads time only through the lambda, which returns the fake clock's point. clock
    // is declared before family, so it is constructed first.
    explicit DeviceFamilyTest(sim::SimOptions options = {}) : family(options, [this] { return clock.at; }) {}

    // The request a bench frame makes: its bytes after the command letters.
    sim::Reply Send(const std::string& frameText)
    {
        const auto asked = testsupport::RequestOf(frameText);
        sim::Request request{asked.signId, asked.command, asked.data};
        const auto reply = family.Handle(request);
        EXPECT_TRUE(reply) << request.command;
        // A missing reply is flagged and replaced by a default Reply, so the caller can still
        // compare fields.
        return reply.value_or(sim::Reply{});
    }

    // The reply as the bench's buffer holds it: the whole unescaped frame.
    static Bytes ReplyBytes(const std::string& command, const sim::Reply& reply)
    {
        // Wraps the data in a full reply frame for a request with sign id 0xFEFE, so byte offsets
        // match what the bench's readers expect.
        return sim::ReplyFrame(sim::Request{0xFEFE, command, {}}, reply.data);
    }

    FakeClock clock;
    DeviceFamily family;
};

}  // namespace

TEST_F(DeviceFamilyTest, IgnoresCommandsOfOtherFamilies)
{
    EXPECT_EQ(family.Handle(sim::Request{0xFEFE, "NONE", {}}), std::nullopt);
    EXPECT_EQ(family.Handle(sim::Request{0xFEFE, "EVEN", {0, 0}}), std::nullopt);
}

TEST_F(DeviceFamilyTest, TimeSetsTheClockWhichThenAdvances)
{
    EXPECT_EQ(Send(device::TimeFrame(65278, device::ClockTime::FromDate(2009, 1, 2, 23, 59, 30)).Text()).data,
              Bytes{0x00});
    // The last field is the weekday. It goes from 5 to 6 when the 31 seconds below roll the day
    // over.
    EXPECT_EQ(family.ClockNow(), (DeviceFamily::Civil{2009, 1, 2, 23, 59, 30, 5}));
    clock.Advance(31);
    EXPECT_EQ(family.ClockNow(), (DeviceFamily::Civil{2009, 1, 3, 0, 0, 1, 6}));
    // 366 days cross a 365-day year, so the date lands one day past the same day a year on. The
    // weekday there is 1.
    clock.Advance(366 * 86400);
    EXPECT_EQ(family.ClockNow(), (DeviceFamily::Civil{2010, 1, 4, 0, 0, 1, 1}));
}

TEST_F(DeviceFamilyTest, TimeRefusesFieldsThatAreNoDate)
{
    Send(device::TimeFrame(65278, device::ClockTime::FromDate(2009, 1, 2, 3, 4, 5)).Text());
    const DeviceFamily::Civil before = family.ClockNow();
    const char* bad[] = {
        "01 08 23 02 29 00 00 00 00 00",  // no 29 February in 2023
        "01 08 09 13 01 00 00 00 00 00",  // month 13
        "01 08 09 01 01 24 00 00 00 00",  // hour 24
        "01 08 09 01 0A 00 00 00 00 00",  // not BCD
        "01 07 09 01 01 00 00 00 00 00",  // wrong count
        "01 08 09 01",                    // too short
    };
    for (const char* data : bad) {
        const std::string text = std::string(data) + " ";
        const auto reply = family.Handle(sim::Request{0xFEFE, "TIME", protocol::FrameTextToBytes(text)});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->data, Bytes{DeviceFamily::kStatusRejected}) << data;
    }
    // No refused frame changed the clock.
    EXPECT_EQ(family.ClockNow(), before);
}

TEST_F(DeviceFamilyTest, CountdownLoadsStartsPausesAndStops)
{
    using device::CountdownMode;
    using State = DeviceFamily::CountdownState;
    struct Step {
        CountdownMode mode;
        int advance;
        State state;
        int remaining;
    };
    // Load sets 1 hour 0 minutes 0 seconds, which is 3600 s. Running 10 s leaves 3590, and the 100
    // s spent paused do not count. 590 more running seconds give 3000, and stop reloads 3600.
    // Running 4000 s from there would reach -400, so the count stays at 0.
    const Step steps[] = {
        {CountdownMode::Load, 0, State::Stopped, 3600},  // 01:00:00 loaded, not running
        {CountdownMode::Start, 10, State::Running, 3590},
        {CountdownMode::Pause, 100, State::Paused, 3590},  // paused time does not count
        {CountdownMode::Start, 590, State::Running, 3000},
        {CountdownMode::Stop, 0, State::Stopped, 3600},   // stop goes back to the loaded value
        {CountdownMode::Start, 4000, State::Running, 0},  // never below zero
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Send(device::CountdownFrame(65278, s.mode, 1, 0, 0).Text()).data, Bytes{0x00});
        clock.Advance(s.advance);
        const DeviceFamily::Countdown now = family.CountdownNow();
        EXPECT_EQ(now.state, s.state) << int(s.mode);
        EXPECT_EQ(now.remainingSeconds, s.remaining) << int(s.mode);
    }
    // A hand-built TCNT with mode byte 4 gets the rejection status.
    const auto mode4 = family.Handle(sim::Request{0xFEFE, "TCNT", {0x04, 0, 0, 0}});
    EXPECT_EQ(mode4->data, Bytes{DeviceFamily::kStatusRejected});
}

TEST_F(DeviceFamilyTest, BrightnessBaudAndIdDisplay)
{
    Send(device::BrightnessFrame(true, 5).Text());
    EXPECT_FALSE(family.BrightnessAuto());
    EXPECT_EQ(family.BrightnessLevel(), 5);
    // With the first argument false, level 2 is not stored: the family switches to automatic and
    // keeps level 5. Level 8 is refused.
    Send(device::BrightnessFrame(false, 2).Text());
    EXPECT_TRUE(family.BrightnessAuto());
    EXPECT_EQ(family.BrightnessLevel(), 5);
    EXPECT_EQ(Send(device::BrightnessFrame(true, 8).Text()).data, Bytes{DeviceFamily::kStatusRejected});

    Send(device::ShowIdFrame(true).Text());
    EXPECT_TRUE(family.ShowingId());
    Send(device::ShowIdFrame(false).Text());
    EXPECT_FALSE(family.ShowingId());
}

TEST_F(DeviceFamilyTest, BaudSetsTheSpeedAndDelaysTheFollowingReplies)
{
    const sim::Reply baud = Send(device::BaudFrame(115200, 50).Text());
    EXPECT_EQ(baud.delayMs, 0);  // the answer to BAUD itself still comes at once
    EXPECT_EQ(family.BaudRate(), 115200);
    EXPECT_EQ(family.ReplyDelayMs(), 50);

    // The plan for the next reply is a single piece carrying the 50 ms delay that BAUD set.
    const sim::Reply next = Send(device::PowerFrame(device::PowerAction::Query).Text());
    const sim::ReplyPlan plan = sim::PlanReply(sim::Request{0xFEFE, "PWON", {}}, next, sim::Faults{});
    ASSERT_EQ(plan.pieces.size(), 1u);
    EXPECT_EQ(plan.pieces[0].delayMs, 50);

    // 4800 is refused and leaves the earlier 115200 in place.
    EXPECT_EQ(Send(device::BaudFrame(4800, 0).Text()).data, Bytes{DeviceFamily::kStatusRejected});
    EXPECT_EQ(family.BaudRate(), 115200);
}

TEST_F(DeviceFamilyTest, PowerAnswersItsStateAtOffset11)
{
    using device::PowerAction;
    struct Step {
        PowerAction action;
        bool on;
    };
    const Step steps[] = {{PowerAction::Query, true},
                          {PowerAction::Off, false},
                          {PowerAction::Query, false},
                          {PowerAction::On, true},
                          {PowerAction::Query, true}};
    for (const Step& s : steps) {
        const Bytes reply = ReplyBytes("PWON", Send(device::PowerFrame(s.action).Text()));
        // In the rebuilt frame, index 10 holds 00. PowerStateFromReply must read the on or off
        // state that the preceding action left.
        EXPECT_EQ(reply[10], 0x00);
        EXPECT_EQ(device::PowerStateFromReply(reply, static_cast<int>(reply.size())), s.on) << int(s.action);
        EXPECT_EQ(family.PowerOn(), s.on);
    }
}

TEST_F(DeviceFamilyTest, VersionTextsLieWhereTheBenchReadsThem)
{
    const Bytes reply = ReplyBytes("QVER", Send(device::VersionFrame(65278).Text()));
    // The version reply must place the four texts so that VersionFromReply joins them in exactly
    // this layout.
    EXPECT_EQ(device::VersionFromReply(reply, static_cast<int>(reply.size())),
              std::string("[ARM]: ") + DeviceFamily::kArmVersion + "   [AVR]: " + DeviceFamily::kAvrVersion +
                  "   [SUB]: " + DeviceFamily::kSubVersion + "   [NAME]: " + DeviceFamily::kBoardName);
}

TEST_F(DeviceFamilyTest, UpdateModeHearsOnlyTheTwoExitBytes)
{
    const Bytes exitBytes{0x61, 0x32};
    EXPECT_FALSE(family.HandleUnframed(exitBytes));  // not updating: not ours

    Send(device::UpdateFrame().Text());
    EXPECT_TRUE(family.Updating());
    // While updating, framed commands get a silent reply.
    EXPECT_TRUE(Send(device::VersionFrame(65278).Text()).silent);
    EXPECT_FALSE(family.HandleUnframed(Bytes{0x61, 0x33}));
    EXPECT_TRUE(family.Updating());
    // The exit pair is recognised even after a leading byte. Only the exact bytes 61 32 end the
    // mode, since 61 33 did not.
    EXPECT_TRUE(family.HandleUnframed(Bytes{0x00, 0x61, 0x32}));
    EXPECT_FALSE(family.Updating());
    EXPECT_FALSE(Send(device::VersionFrame(65278).Text()).silent);
}

TEST_F(DeviceFamilyTest, BeeperModes)
{
    auto beep = [&](int mode, const char* item) { return Send(device::BeepFrame(65278, mode, item).Text()); };
    beep(0, "40: Beep 40ms");
    EXPECT_EQ(family.BeeperState().lastBeepMs, 40);
    EXPECT_EQ(family.BeeperState().beeps, 1);
    // Mode 3 queries the beeper and answers the status, then 00 for off or 01 for on. Modes 1 and
    // 2 turn the beeper on and off without counting as beeps.
    EXPECT_EQ(beep(3, "").data, (Bytes{0x00, 0x00}));
    beep(1, "");
    EXPECT_TRUE(family.BeeperState().on);
    EXPECT_EQ(beep(3, "").data, (Bytes{0x00, 0x01}));
    beep(2, "");
    EXPECT_FALSE(family.BeeperState().on);
    EXPECT_EQ(family.BeeperState().beeps, 1);
}

TEST(DeviceFamilyAdc, ReadingsComeFromTheCommandLine)
{
    DeviceFamily family(sim::SimOptions{{"adc", "616,1000,3"}});
    const auto reply = family.Handle(sim::Request{0xFEFE, "GADC", {}});
    ASSERT_TRUE(reply);
    // Each reading goes out as two bytes, low byte first. 616 is 0x0268 giving 68 02, 1000 is
    // 0x03E8 giving E8 03, and 3 gives 03 00.
    EXPECT_EQ(reply->data, (Bytes{0x00, 0x68, 0x02, 0xE8, 0x03, 0x03, 0x00}));

    DeviceFamily plain(sim::SimOptions{});
    // Without the adc option, all three readings are zero.
    EXPECT_EQ(plain.Handle(sim::Request{0xFEFE, "GADC", {}})->data, (Bytes{0x00, 0, 0, 0, 0, 0, 0}));
}

TEST(DeviceFamilyAdc, MalformedReadingsAreRefused)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"0,0,0", true},    {"65535,1,2", true}, {"65536,1,2", false}, {"1,2", false},
                          {"1,2,3,4", false}, {"a,2,3", false},    {"1,,3", false},      {"", false}};
    // Only exactly three comma-separated numbers from 0 to 65535 are accepted. Empty fields,
    // letters and a wrong count are not.
    for (const Case& c : cases) EXPECT_EQ(DeviceFamily::ParseAdc(c.text).has_value(), c.ok) << c.text;

    DeviceFamily family(sim::SimOptions{{"adc", "1,2"}});
    // A malformed adc option does not stop the family from being built. GADC then answers with the
    // rejection status.
    EXPECT_EQ(family.Handle(sim::Request{0xFEFE, "GADC", {}})->data, Bytes{DeviceFamily::kStatusRejected});
}
