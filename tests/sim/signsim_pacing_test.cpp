#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/serial_line.h"
#include "sim/sign/hex_bytes.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

using simtest::Bytes;
using testsupport::SimProcess;

namespace {

using Clock = std::chrono::steady_clock;

const Bytes kNoneProbe = *sim::ParseHexBytes("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00");
const Bytes kNoneReply = *sim::ParseHexBytes("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00");

// One read from the line: when it came and how many bytes had come by then.
struct Arrival {
    Clock::time_point at;
    std::size_t total = 0;
};

// Reads until `expected` bytes have come or nothing came for quietMs, noting when each
// read returned.
Bytes ReadTimed(int fd, std::size_t expected, int quietMs, std::vector<Arrival>& arrivals)
{
    Bytes bytes;
    std::uint8_t buffer[4096];
    while (bytes.size() < expected) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, quietMs) <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        arrivals.push_back({Clock::now(), bytes.size()});
    }
    return bytes;
}

class SignsimPacing : public ::testing::TestWithParam<int> {
protected:
    SimProcess::Options PacedPty(std::vector<std::string> extra = {})
    {
        SimProcess::Options options;
        options.tcp = false;
        options.ptyLink = dir_.File("sign-tty");
        options.extraArgs = {"--baud", std::to_string(GetParam())};
        options.extraArgs.insert(options.extraArgs.end(), extra.begin(), extra.end());
        return options;
    }
    // The time `bytes` bytes occupy the line, ten bits each, in the sign's own rounding.
    std::chrono::nanoseconds LineTime(std::size_t bytes) const
    {
        return platform::ByteTime(GetParam()) * static_cast<long long>(bytes);
    }

    testsupport::TempDir dir_;
};

}  // namespace

// Requests written in one go cross the line one after another; each is answered once
// its last byte has crossed, and each reply byte leaves no sooner than the line could
// have carried it behind the replies before it. Every frame gets its reply, in order.
TEST_P(SignsimPacing, FramesWrittenTogetherAreEachAnsweredNoFasterThanTheLine)
{
    const std::size_t frames = GetParam() >= 100000 ? 60 : 8;
    const SimProcess sim(PacedPty());
    const platform::UniqueFd line = simtest::OpenSerial(sim.PtyPath());
    Bytes requests;
    Bytes replies;
    for (std::size_t k = 0; k < frames; ++k) {
        requests.insert(requests.end(), kNoneProbe.begin(), kNoneProbe.end());
        replies.insert(replies.end(), kNoneReply.begin(), kNoneReply.end());
    }
    std::vector<Arrival> arrivals;
    const Clock::time_point start = Clock::now();
    simtest::WriteAll(line.Get(), requests);
    EXPECT_EQ(ReadTimed(line.Get(), replies.size(), 2000, arrivals), replies);

    // The earliest each reply byte can have crossed, counted in byte times from the write.
    const std::size_t in = kNoneProbe.size();
    const std::size_t out = kNoneReply.size();
    std::vector<std::size_t> earliest;
    std::size_t lineFree = 0;  // when the reply line has carried the replies so far
    for (std::size_t k = 0; k < frames; ++k) {
        const std::size_t begin = std::max((k + 1) * in, lineFree);
        for (std::size_t b = 1; b <= out; ++b) earliest.push_back(begin + b);
        lineFree = begin + out;
    }
    for (const Arrival& arrival : arrivals)
        EXPECT_GE(arrival.at - start, LineTime(earliest[arrival.total - 1]))
            << "byte " << arrival.total << " of the replies came before the line could carry it";
}

// A long reply is let out as it crosses, not held back to its end: its first bytes come
// while the rest is still on the line, and none sooner than the line carries it.
TEST_P(SignsimPacing, ALongReplyLeavesAsItCrosses)
{
    const std::size_t length = static_cast<std::size_t>(GetParam()) / 20;  // half a second on the line
    const SimProcess sim(PacedPty({"--fault", "flood:" + std::to_string(length)}));
    const platform::UniqueFd line = simtest::OpenSerial(sim.PtyPath());
    std::vector<Arrival> arrivals;
    const Clock::time_point start = Clock::now();
    simtest::WriteAll(line.Get(), kNoneProbe);
    const Bytes reply = ReadTimed(line.Get(), length + 2, 2000, arrivals);
    ASSERT_EQ(reply.size(), length + 2);
    EXPECT_EQ(reply[0], 0x7E);
    EXPECT_EQ(std::count(reply.begin() + 2, reply.end(), 0x41), static_cast<long>(length));
    for (const Arrival& arrival : arrivals)
        EXPECT_GE(arrival.at - start, LineTime(kNoneProbe.size() + arrival.total))
            << "byte " << arrival.total << " came before the line could carry it";
    ASSERT_GE(arrivals.size(), 2u);
    EXPECT_GT(arrivals.back().at - arrivals.front().at, LineTime(length / 2))
        << "the reply came in " << arrivals.size() << " reads, nearly all at once";
}

INSTANTIATE_TEST_SUITE_P(Bauds, SignsimPacing, ::testing::Values(9600, 115200, 921600),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });
