/*
 * Starts the sign simulator as a child process through SimProcess and checks it from outside, over
 * loopback TCP and over a pty link, with the simtest wire helpers. Each test starts its own sign,
 * using options from Tcp or SignsimPty::PtyOptions, with faults, fault counts, reply data and baud
 * passed as command-line arguments through extraArgs. It then writes raw frames and compares the
 * exact bytes that come back, or checks silence, a closed connection, elapsed time or the sign's
 * log lines. The log checks depend on the order in which the sign writes its log.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "sim/sign/hex_bytes.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

using simtest::Bytes;
using testsupport::SimProcess;

namespace {

using Clock = std::chrono::steady_clock;

// The text must parse, because the result is dereferenced without a check.
Bytes Hex(const char* text) { return *sim::ParseHexBytes(text); }

// Takes the left side by value, so joining leaves both operands unchanged. This lets a test build
// one stream of stray bytes and several frames to send in a single write.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Short limits keep the suite fast: the sign answers at once on loopback.
constexpr int kReplyMs = 2000;
// ReadUntilQuiet stops after this much silence, so output with a longer gap inside it would be
// read only in part.
constexpr int kQuietMs = 150;

const Bytes kNoneProbe = Hex("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00");
const Bytes kNoneReply = Hex("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00");

// Relies on the default Options serving TCP; the first test confirms this by checking the host and
// port.
SimProcess::Options Tcp(std::vector<std::string> extra = {})
{
    SimProcess::Options options;
    options.extraArgs = std::move(extra);
    return options;
}

// Sends one request on a fresh connection and returns what ReadReply collected: a frame ending 7E
// 00, or whatever came before kReplyMs ran out or the sign closed. The connection closes when fd
// leaves scope.
Bytes TcpExchange(const SimProcess& sim, const Bytes& request)
{
    const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    simtest::WriteAll(fd.Get(), request);
    return simtest::ReadReply(fd.Get(), kReplyMs).bytes;
}

// The count is truncated to whole milliseconds, so a check such as at least 300 passes only once
// the full 300 ms have gone by.
long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(SignsimTcp, AnswersNoneWithAWellFormedFrame)
{
    const SimProcess sim(Tcp());
    EXPECT_EQ(sim.TcpHost(), "127.0.0.1");
    EXPECT_NE(sim.TcpPort(), 0);
    EXPECT_EQ(TcpExchange(sim, kNoneProbe), kNoneReply);
}

TEST(SignsimTcp, EchoesIdAndCommandAndAcknowledgesUnknownCommands)
{
    const SimProcess sim(Tcp());
    struct Case {
        const char* request;
        const char* reply;
    };
    // The second request carries 7D escape pairs and the same FF FF check as the probe. The sign
    // must still accept it and echo its command back.
    const Case cases[] = {
        // Sign id 1 with a computed check: 0x135 + 0x5AA5.
        {"7E 01 00 01 00 04 4E 4F 4E 45 5B DA 7E 00", "7E 01 00 01 00 05 4E 4F 4E 45 00 5B DB 7E 00"},
        {"7E 01 FE FE 00 06 41 42 43 44 7D 02 7D 01 FF FF 7E 00",
         "7E 01 FE FE 00 05 41 42 43 44 00 5D B0 7E 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TcpExchange(sim, Hex(c.request)), Hex(c.reply)) << c.request;
}

TEST(SignsimTcp, ServesManyFramesOnOneConnectionAndSeveralClientsAtOnce)
{
    const SimProcess sim(Tcp());
    const platform::UniqueFd first = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    const platform::UniqueFd second = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    // Both clients are open before the first exchange, and they take turns. This checks that an
    // idle open connection does not hold up the other one, and that each connection answers
    // repeated frames.
    for (int i = 0; i < 3; ++i) {
        simtest::WriteAll(second.Get(), kNoneProbe);
        EXPECT_EQ(simtest::ReadReply(second.Get(), kReplyMs).bytes, kNoneReply);
        simtest::WriteAll(first.Get(), kNoneProbe);
        EXPECT_EQ(simtest::ReadReply(first.Get(), kReplyMs).bytes, kNoneReply);
    }
}

TEST(SignsimTcp, PutsReplyDataIntoEveryAcknowledgementEscaped)
{
    // The reply data is given as hex text. Its 7E and 7D bytes must come out as 7D escape pairs in
    // every acknowledgement.
    const SimProcess sim(Tcp({"--reply-data", "00 7E 7D 41"}));
    // 0x330 + 4 more length + 0x7E + 0x7D + 0x41 = 0x470, + 0x5AA5 = 0x5F15.
    EXPECT_EQ(TcpExchange(sim, kNoneProbe),
              Hex("7E 01 FE FE 00 08 4E 4F 4E 45 00 7D 02 7D 01 41 5F 15 7E 00"));
}

// bytes is everything that must arrive before kQuietMs of silence, and closed says whether the
// sign must hang up. Each case starts a new sign, because a fault applies to the whole process.
TEST(SignsimTcp, MisbehavesAsAsked)
{
    struct Case {
        const char* fault;
        Bytes bytes;
        bool closed;
    };
    // The flood case expects 7E 01 followed by 3000 bytes of 0x41, matching flood:3000, with no
    // end marker after them.
    Bytes flood = Hex("7E 01");
    flood.insert(flood.end(), 3000, 0x41);
    // Compared with the normal reply: silent sends nothing, drop cuts the reply short and closes,
    // noend leaves off the final 7E 00, unframed leaves off both markers, and prefix puts its
    // bytes in front.
    const Case cases[] = {
        {"silent", {}, false},
        {"badcheck", Hex("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D7 7E 00"), false},
        {"unframed", Hex("FE FE 00 05 4E 4F 4E 45 00 5D D6"), false},
        {"drop", Hex("7E 01 FE FE 00 05 4E"), true},
        {"status:05", Hex("7E 01 FE FE 00 05 4E 4F 4E 45 05 5D DB 7E 00"), false},
        {"noend", Hex("7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6"), false},
        {"flood:3000", flood, false},
        {"prefix:00 00", Hex("00 00") + kNoneReply, false},
    };
    for (const Case& c : cases) {
        const SimProcess sim(Tcp({"--fault", c.fault}));
        const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
        simtest::WriteAll(fd.Get(), kNoneProbe);
        // Uses ReadUntilQuiet rather than ReadReply, because several faults never end with 7E 00
        // and ReadReply would then wait out its whole limit.
        const simtest::Received got = simtest::ReadUntilQuiet(fd.Get(), kQuietMs);
        EXPECT_EQ(got.bytes, c.bytes) << c.fault;
        EXPECT_EQ(got.closed, c.closed) << c.fault;
    }
}

TEST(SignsimTcp, AnswersLateWithoutHoldingUpOtherClients)
{
    // With a count of 1, the 300 ms delay applies only to the first frame the sign receives, and
    // slow writes first.
    const SimProcess sim(Tcp({"--fault", "late:300", "--fault-count", "1"}));
    const platform::UniqueFd slow = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    const platform::UniqueFd quick = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    const auto start = Clock::now();
    simtest::WriteAll(slow.Get(), kNoneProbe);
    simtest::WriteAll(quick.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(quick.Get(), kReplyMs).bytes, kNoneReply);
    // A zero timeout polls once without waiting. Nothing may be ready on slow at the moment quick
    // has received its reply.
    EXPECT_TRUE(simtest::ReadReply(slow.Get(), 0).bytes.empty()) << "the late reply came with the quick one";
    EXPECT_EQ(simtest::ReadReply(slow.Get(), kReplyMs).bytes, kNoneReply);
    // Time is counted from before either write, so the late reply must have taken at least the
    // full 300 ms delay.
    EXPECT_GE(MsSince(start), 300);
}

TEST(SignsimTcp, AnswersInPiecesSpreadOverTime)
{
    // ReadReply keeps reading until 7E 00, so pieces 40 ms apart must join into exactly the plain
    // reply.
    const SimProcess sim(Tcp({"--fault", "pieces:40"}));
    const auto start = Clock::now();
    EXPECT_EQ(TcpExchange(sim, kNoneProbe), kNoneReply);
    EXPECT_GE(MsSince(start), 4 * 40);  // five pieces of three bytes, four gaps
}

TEST(SignsimTcp, FaultCountLimitsTheFaultToTheFirstFrames)
{
    // The count is kept per frame, here all on one connection: only the first two replies carry
    // status 05.
    const SimProcess sim(Tcp({"--fault", "status:05", "--fault-count", "2"}));
    const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    const Bytes rejected = Hex("7E 01 FE FE 00 05 4E 4F 4E 45 05 5D DB 7E 00");
    for (const Bytes& expected : {rejected, rejected, kNoneReply, kNoneReply}) {
        simtest::WriteAll(fd.Get(), kNoneProbe);
        EXPECT_EQ(simtest::ReadReply(fd.Get(), kReplyMs).bytes, expected);
    }
}

TEST(SignsimLog, RecordsFramesAnomaliesAndStrayBytes)
{
    const testsupport::TempDir dir;
    SimProcess::Options options = Tcp();
    options.logFile = dir.File("sim.log");
    const SimProcess sim(options);

    // Bad frames get no answer: the only reply is the good frame's.
    const Bytes badLength = Hex("7E 01 FE FE 00 05 4E 4F 4E 45 FF FF 7E 00");
    const Bytes badCheck = Hex("7E 01 FE FE 00 04 4E 4F 4E 45 12 34 7E 00");
    const Bytes badEscape = Hex("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7D 7E 00");
    // The leading 61 32 come before any 7E. Everything goes out in one write, so the sign has to
    // split the stream itself.
    const Bytes all = Hex("61 32") + badLength + badCheck + badEscape + kNoneProbe;
    const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    simtest::WriteAll(fd.Get(), all);
    EXPECT_EQ(simtest::ReadUntilQuiet(fd.Get(), kQuietMs).bytes, kNoneReply);

    // Each line is a label followed by the bytes in hex, each with a space after it, which
    // explains the trailing space. The lines are in the order the bytes arrived.
    const std::vector<std::string> expected = {
        "UNFRAMED 61 32 ",
        "BAD LENGTH 7E 01 FE FE 00 05 4E 4F 4E 45 FF FF 7E 00 ",
        "BAD CHECK 7E 01 FE FE 00 04 4E 4F 4E 45 12 34 7E 00 ",
        "BAD ESCAPE 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7D 7E 00 ",
        "RX 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 ",
    };
    // Returns the whole log once an RX line is in it. The comparison therefore also checks that
    // nothing else was logged up to that point.
    EXPECT_EQ(simtest::WaitForLogLine(options.logFile, "RX", kReplyMs), expected);
}

TEST(SignsimLog, ReportsStrayBytesAfterAQuietGap)
{
    const testsupport::TempDir dir;
    SimProcess::Options options = Tcp();
    options.logFile = dir.File("sim.log");
    const SimProcess sim(options);
    const platform::UniqueFd fd = simtest::ConnectTcp(sim.TcpHost(), sim.TcpPort());
    // No frame follows these bytes, so they can only be reported after the sign's silence gap,
    // which the wait has to cover.
    simtest::WriteAll(fd.Get(), Hex("61 32"));
    EXPECT_EQ(simtest::WaitForLogLine(options.logFile, "UNFRAMED", kReplyMs),
              std::vector<std::string>{"UNFRAMED 61 32 "});
}

class SignsimPty : public ::testing::Test {
protected:
    SimProcess::Options PtyOptions(std::vector<std::string> extra = {})
    {
        SimProcess::Options options;
        // Without TCP the sign reports an empty TcpHost, which the first pty test checks.
        options.tcp = false;
        // The link lives in the fixture's temporary directory, so each test gets its own path.
        options.ptyLink = dir_.File("sign-tty");
        options.extraArgs = std::move(extra);
        return options;
    }
    testsupport::TempDir dir_;
};

TEST_F(SignsimPty, AnswersOverTheLinkAgainAndAgain)
{
    const SimProcess::Options options = PtyOptions();
    {
        const SimProcess sim(options);
        EXPECT_TRUE(sim.TcpHost().empty());
        // The link must point at the pty path the sign reports.
        EXPECT_EQ(std::filesystem::read_symlink(options.ptyLink), sim.PtyPath());
        // Each exchange opens and closes the line, as the bench and the library do.
        for (int i = 0; i < 3; ++i) {
            const platform::UniqueFd fd = simtest::OpenSerial(options.ptyLink);
            simtest::WriteAll(fd.Get(), kNoneProbe);
            EXPECT_EQ(simtest::ReadReply(fd.Get(), kReplyMs).bytes, kNoneReply) << "exchange " << i;
        }
    }
    // symlink_status also counts a dangling link as existing, so the link itself must be gone once
    // the sign's scope has ended.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(options.ptyLink)))
        << "the link outlived the sign";
}

TEST_F(SignsimPty, ReplacesAnOldLink)
{
    const SimProcess::Options options = PtyOptions();
    // A regular file already sits where the link goes, and the sign must replace it with its link.
    testsupport::WriteTextFile(options.ptyLink, "stale");
    const SimProcess sim(options);
    EXPECT_EQ(std::filesystem::read_symlink(options.ptyLink), sim.PtyPath());
}

// The bench stops at the closing 7E and closes the line; the next exchange still
// gets exactly its own reply.
TEST_F(SignsimPty, StartsEachExchangeAfterAPartlyReadReplyClean)
{
    const SimProcess sim(PtyOptions());
    {
        const platform::UniqueFd bench = simtest::OpenSerial(sim.PtyPath());
        simtest::WriteAll(bench.Get(), kNoneProbe);
        // The reply without its final 00, which ReadUpToClosingMarker leaves unread on the line.
        const Bytes upToMarker(kNoneReply.begin(), kNoneReply.end() - 1);
        EXPECT_EQ(simtest::ReadUpToClosingMarker(bench.Get(), kReplyMs).bytes, upToMarker);
    }
    // OpenSerial flushes on open. The next exchange must get exactly one reply, with no leftover
    // 00 before it.
    const platform::UniqueFd next = simtest::OpenSerial(sim.PtyPath());
    simtest::WriteAll(next.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(next.Get(), kReplyMs).bytes, kNoneReply);
    EXPECT_TRUE(simtest::ReadUntilQuiet(next.Get(), 50).bytes.empty());
}

// A reply still waiting for a client that has closed the line is dropped, not
// written ahead of the next client's reply.
TEST_F(SignsimPty, DropsALateReplyWhenItsClientLeaves)
{
    const SimProcess sim(PtyOptions({"--fault", "late:300", "--fault-count", "1"}));
    {
        const platform::UniqueFd gone = simtest::OpenSerial(sim.PtyPath());
        // The command differs from the probe's, and this first frame is the only one that gets the
        // 300 ms delay. The line closes as soon as the request is written.
        simtest::WriteAll(gone.Get(), Hex("7E 01 FE FE 00 04 41 42 43 44 FF FF 7E 00"));
    }
    // The pause lets the sign see the close before the next client opens, and it stays well inside
    // the 300 ms delay.
    usleep(60'000);
    const platform::UniqueFd next = simtest::OpenSerial(sim.PtyPath());
    simtest::WriteAll(next.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(next.Get(), kReplyMs).bytes, kNoneReply);
    // 400 ms of quiet covers the rest of the delay, so a late reply written anyway would show up
    // here.
    EXPECT_TRUE(simtest::ReadUntilQuiet(next.Get(), 400).bytes.empty()) << "the late reply still came";
}

TEST_F(SignsimPty, ServesTcpAndPtyTogether)
{
    SimProcess::Options options = PtyOptions();
    options.tcp = true;
    const SimProcess sim(options);
    const platform::UniqueFd line = simtest::OpenSerial(sim.PtyPath());
    EXPECT_EQ(TcpExchange(sim, kNoneProbe), kNoneReply);
    simtest::WriteAll(line.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(line.Get(), kReplyMs).bytes, kNoneReply);
}

// At 250 baud a byte takes 40 ms, longer than the silence after which stray bytes are
// reported: the start marker waiting for its second byte is still a frame's start, and
// the frame is answered rather than logged as stray bytes.
TEST_F(SignsimPty, ASlowLineKeepsAFrameWholeAfterItsStartMarker)
{
    SimProcess::Options options = PtyOptions({"--baud", "250"});
    options.logFile = dir_.File("sign.log");
    const SimProcess sim(options);
    const platform::UniqueFd line = simtest::OpenSerial(sim.PtyPath());
    simtest::WriteAll(line.Get(), kNoneProbe);
    // The limit is 10 s because at 250 baud the 14 bytes in and 15 bytes out take 29 × 40 = 1160
    // ms.
    EXPECT_EQ(simtest::ReadReply(line.Get(), 10'000).bytes, kNoneReply);
    EXPECT_EQ(simtest::WaitForLogLine(options.logFile, "RX", kReplyMs),
              std::vector<std::string>{"RX 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 "});
}

// At 1200 baud a byte takes 8.33 ms: the 14 bytes of the probe must cross before
// the sign can answer, and its 15 bytes of reply cross after that.
TEST_F(SignsimPty, PacesTheLineAtTheGivenSpeed)
{
    const SimProcess sim(PtyOptions({"--baud", "1200"}));
    const platform::UniqueFd line = simtest::OpenSerial(sim.PtyPath());
    const Clock::time_point start = Clock::now();
    simtest::WriteAll(line.Get(), kNoneProbe);
    EXPECT_EQ(simtest::ReadReply(line.Get(), kReplyMs).bytes, kNoneReply);
    // 29 bytes of 10 bits at 1200 baud is 290000 / 1200, which integer division makes 241 ms.
    EXPECT_GE(MsSince(start), 29 * 10'000 / 1200);
}
