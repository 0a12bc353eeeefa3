/*
 * Runs the device commands against a real signsim on a pty through TestBenchHost. SimOnPty starts
 * signsim with extra command-line arguments and connects the host over serial. One test reads the
 * ADC values given by --adc back through GADC. The other checks that update mode stops replies
 * until the exit bytes are sent.
 */
#include <gtest/gtest.h>

#include "bench/device/device_frames.h"
#include "bench/device/device_replies.h"
#include "protocol/typed_frame.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

// The device commands through a running signsim, over its pty as the bench's
// serial link would reach it.
namespace {

struct SimOnPty {
    // `dir` is declared first, so its pty path exists before `sim` and `host` are built from it.
    explicit SimOnPty(std::vector<std::string> extraArgs)
        : sim({false, "", dir.File("sign.pty"), "", std::move(extraArgs)}), host(dir.Path())
    {
        host.UseSerial(sim.PtyPath(), 300);
    }
    int Send(const std::string& frameText)
    {
        return host.SendFrame(protocol::ReadTypedFrame(frameText).bytes);
    }
    testsupport::TempDir dir;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
};

}  // namespace

TEST(SignsimDevice, AnswersGadcWithTheReadingsOfItsCommandLine)
{
    // The three --adc values come back in order as a1, a2 and a3.
    SimOnPty sign({"--adc", "616,1000,3"});
    const int count = sign.Send(device::AdcFrame().Text());
    ASSERT_GT(count, 0);
    const auto readings = device::AdcFromReply(sign.host.Reply().bytes, count);
    ASSERT_TRUE(readings);
    EXPECT_EQ(readings->a1, 616);
    EXPECT_EQ(readings->a2, 1000);
    EXPECT_EQ(readings->a3, 3);
    // A reading of 616 on a1 maps to key 1.
    EXPECT_EQ(device::KeypadKey(readings->a1, true), 1);
}

TEST(SignsimDevice, UpdateModeIsLeftByTheTwoRawBytes)
{
    SimOnPty sign({});
    ASSERT_GT(sign.Send(device::UpdateFrame().Text()), 0);
    EXPECT_LE(sign.Send(device::VersionFrame(65278).Text()), 0);  // the loader does not answer
    // Sent as raw text, not as a frame, so that signsim leaves update mode.
    sign.Send(std::string(device::kUpdateExitText));              // no reply to these either
    // After leaving update mode, the sign answers the version frame again.
    const int count = sign.Send(device::VersionFrame(65278).Text());
    ASSERT_GT(count, 0);
    EXPECT_TRUE(device::VersionFromReply(sign.host.Reply().bytes, count));
}
