/*
 * Tests the signtap program and its TapLoop, which sit between a host and a simulated sign. Bytes
 * must pass both ways unchanged, over TCP and over a pseudo-terminal, and every frame must land in
 * a pcapng capture that tshark reads back through the signframe fields. Further tests cover
 * --decode's monitor lines, bytes outside frames, quick closing of connections the tap cannot
 * serve when out of descriptors, an unreachable sign reported with the system's reason, and
 * command-line errors exiting with status 2. Capture checks run only after the exchanges have
 * passed, and are skipped when tshark is missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture_file.h"
#include "platform/serial_port.h"
#include "platform/stream_io.h"
#include "platform/tcp_client.h"
#include "protocol/wire_frame.h"
#include "tap/tap_loop.h"
#include "tests/dissector/tshark.h"
#include "tests/support/loopback.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_process.h"
#include "tests/support/tap_process.h"
#include "tests/support/temp_dir.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// One reply as it came: from 7E 01 through the byte after the closing 7E.
std::optional<Bytes> Exchange(platform::TcpClient& client, const Bytes& request)
{
    // A short or timed-out write gives nullopt. An empty request writes nothing and only reads,
    // which the descriptor test uses to read whatever the tap sends back.
    if (client.Write(request, 2000) != request.size()) return std::nullopt;
    Bytes reply;
    // The size > 2 test keeps the opening 7E from ending the reply. Once a later 7E is seen, one
    // more byte is taken and the reply is returned, e.g. 7E 01 ... 7E 00 comes back with its final
    // 00.
    bool closing = false;
    while (true) {
        const auto b = client.ReadByte(2000);
        // A timeout or a closed connection gives nullopt, which the callers count as no reply.
        if (!b) return std::nullopt;
        reply.push_back(*b);
        if (closing) return reply;
        closing = reply.size() > 2 && *b == 0x7E;
    }
}

// Requests whose data hold both marker bytes, so escapes pass through the tap too.
Bytes Request(int i)
{
    // i % 8 becomes the variable id read back from the capture. The low and high bytes of i keep
    // all 1000 requests distinct, e.g. i = 300 gives 4, then 0x2C and 0x01.
    const Bytes content{'V',
                        'R',
                        'A',
                        'M',
                        static_cast<std::uint8_t>(i % 8),
                        0x04,
                        0x7E,
                        0x7D,
                        static_cast<std::uint8_t>(i & 0xFF),
                        static_cast<std::uint8_t>(i >> 8)};
    return protocol::WireFrame(protocol::kAllSignsId, content);
}

std::vector<std::string> Args(const std::string& capture, std::uint16_t signPort)
{
    // Port 0 lets the system choose the tap's listening port, which tap.Port() reads back.
    return {"--listen", "127.0.0.1:0", "--to", "127.0.0.1:" + std::to_string(signPort), "--capture", capture};
}

}  // namespace

TEST(Signtap, ThousandExchangesPassUnchangedAndAreCaptured)
{
    testsupport::SimProcess sim({});
    testsupport::TempDir dir;
    const std::string capture = dir.File("tap.pcapng");
    testsupport::TapProcess tap(Args(capture, sim.TcpPort()));
    ASSERT_NE(tap.Port(), 0);

    // Both connections reach the same simulator. The direct one gives the reference reply, and the
    // tapped one must match it byte for byte.
    auto direct = platform::TcpClient::Connect("127.0.0.1", sim.TcpPort(), 2000);
    auto tapped = platform::TcpClient::Connect("127.0.0.1", tap.Port(), 2000);
    ASSERT_TRUE(direct && tapped);
    constexpr int kExchanges = 1000;
    for (int i = 0; i < kExchanges; ++i) {
        const Bytes request = Request(i);
        const auto expected = Exchange(*direct, request);
        const auto got = Exchange(*tapped, request);
        ASSERT_TRUE(expected && got) << "exchange " << i;
        ASSERT_EQ(*got, *expected) << "exchange " << i;
    }
    // The host's connection is closed before the tap is stopped, and the tap must then exit with
    // status 0.
    tapped.reset();
    const auto ended = tap.Stop();
    EXPECT_EQ(ended.status, 0);

    // The skip comes after the pass-through checks, so those still count on machines without
    // tshark.
    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed: the capture is not read";
    const auto rows = testsupport::TsharkFields(
        capture, {"frame.len", "signframe.command", "signframe.direction", "signframe.response_to",
                  "signframe.check_ok", "signframe.var.variable_id"});
    // One capture row per frame, each request directly followed by its reply.
    ASSERT_EQ(rows.size(), 2u * kExchanges);
    for (int i = 0; i < kExchanges; ++i) {
        const auto& request = rows[2 * i];
        const auto& reply = rows[2 * i + 1];
        // The captured length equals the request's wire size, so the capture holds the bytes as
        // they were sent.
        EXPECT_EQ(request[0], std::to_string(Request(i).size())) << i;
        EXPECT_EQ(request[1], "VRAM") << i;
        EXPECT_EQ(request[2], "request") << i;
        EXPECT_EQ(request[4], "1") << i;
        EXPECT_EQ(request[5], std::to_string(i % 8)) << i;
        EXPECT_EQ(reply[1], "VRAM") << i;
        EXPECT_EQ(reply[2], "reply") << i;
        // Row 2i is frame 2i+1 when counted from 1, so reply i points back at its request. For i =
        // 0, the request is frame 1 and the reply names 1.
        EXPECT_EQ(reply[3], std::to_string(2 * i + 1)) << i;
    }
}

// The serial tap: a host on the tap's pseudo-terminal gets the replies a host on the
// sign's TCP port gets, byte for byte, and every frame is in the capture.
TEST(Signtap, PtyModePassesAThousandExchangesUnchangedAndCapturesThem)
{
    testsupport::TempDir dir;
    // The simulator serves both a TCP port and a pty. The tap makes its own pty for the host and
    // opens the sign's pty at 115200.
    testsupport::SimProcess sim(
        testsupport::SimProcess::Options{true, "127.0.0.1:0", dir.File("sign-pty"), "", {}});
    const std::string capture = dir.File("tap.pcapng");
    testsupport::TapProcess tap(
        {"--pty", dir.File("host-pty"), "--to", sim.PtyPath(), "--baud", "115200", "--capture", capture});
    auto direct = platform::TcpClient::Connect("127.0.0.1", sim.TcpPort(), 2000);
    auto line = platform::SerialPort::Open(dir.File("host-pty"), 115200);
    ASSERT_TRUE(direct && line);
    constexpr int kExchanges = 1000;
    for (int i = 0; i < kExchanges; ++i) {
        const Bytes request = Request(i);
        const auto expected = Exchange(*direct, request);
        ASSERT_TRUE(expected && line->Write(request)) << "exchange " << i;
        Bytes got;
        bool closing = false;
        // The same reading rule as Exchange, run over the serial line: stop one byte after a
        // closing 7E.
        while (true) {
            const auto b = line->ReadByte(2000);
            ASSERT_TRUE(b) << "exchange " << i;
            got.push_back(*b);
            if (closing) break;
            closing = got.size() > 2 && *b == 0x7E;
        }
        ASSERT_EQ(got, *expected) << "exchange " << i;
    }
    line.reset();
    const auto ended = tap.Stop();
    EXPECT_EQ(ended.status, 0);

    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed: the capture is not read";
    const auto rows = testsupport::TsharkFields(capture, {"frame.interface_name", "signframe.command",
                                                          "signframe.direction", "signframe.response_to"});
    ASSERT_EQ(rows.size(), 2u * kExchanges);
    for (int i = 0; i < kExchanges; ++i) {
        // The interface name gives the sign's pty and rate. A request has an empty response_to.
        EXPECT_EQ(rows[2 * i], (std::vector<std::string>{sim.PtyPath() + " 115200", "VRAM", "request", ""}))
            << i;
        EXPECT_EQ(rows[2 * i + 1], (std::vector<std::string>{sim.PtyPath() + " 115200", "VRAM", "reply",
                                                             std::to_string(2 * i + 1)}))
            << i;
    }
}

TEST(Signtap, DecodePrintsMonitorLinesAndBytesOutsideFramesPass)
{
    testsupport::SimProcess sim({});
    testsupport::TempDir dir;
    const std::string capture = dir.File("tap.pcapng");
    std::vector<std::string> args = Args(capture, sim.TcpPort());
    args.push_back("--decode");
    testsupport::TapProcess tap(args);
    ASSERT_NE(tap.Port(), 0);
    {
        auto client = platform::TcpClient::Connect("127.0.0.1", tap.Port(), 2000);
        ASSERT_TRUE(client);
        // The firmware-mode bytes "a2" are no frame; the sign ignores them.
        const Bytes none{0x61, 0x32, 0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04,
                         0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};
        const auto reply = Exchange(*client, none);
        ASSERT_TRUE(reply);
        EXPECT_EQ(*reply, protocol::WireFrame(protocol::kAllSignsId, Bytes{'N', 'O', 'N', 'E', 0x00}));
    }
    const auto ended = tap.Stop();
    EXPECT_EQ(ended.status, 0);
    // Monitor lines end in a space before the newline. The SEND line starts at the first 7E, so
    // the two bytes before the frame are not part of it.
    EXPECT_NE(ended.out.find(" [SEND]: 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \n"), std::string::npos)
        << ended.out;
    EXPECT_NE(ended.out.find(" [RECV]: 7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00 \n"), std::string::npos)
        << ended.out;

    if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed: the capture is not read";
    const auto rows =
        testsupport::TsharkFields(capture, {"frame.len", "signframe.command", "signframe.outside"});
    // Three capture rows: the two bytes outside the frame as their own record, with those bytes in
    // hex under outside, then the 14-byte request and the 15-byte reply.
    const std::vector<std::vector<std::string>> expected{
        {"2", "", "6132"}, {"14", "NONE", ""}, {"15", "NONE", ""}};
    EXPECT_EQ(rows, expected);
}

// Out of descriptors, a connection that cannot be served is closed at once rather
// than left waiting (and keeping the loop awake); those served go on. Two limits, so
// that running out falls once on the accept and once on the connect to the sign.
TEST(Signtap, RefusesConnectionsWhenOutOfDescriptors)
{
    const std::string prlimit = "/usr/bin/prlimit";
    // The test is skipped rather than failed when prlimit is not executable at that fixed path.
    if (access(prlimit.c_str(), X_OK) != 0) GTEST_SKIP() << "prlimit is not installed";
    testsupport::SimProcess sim({});
    const Bytes none{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45, 0xFF, 0xFF, 0x7E, 0x00};
    for (const int limit : {11, 12}) {
        SCOPED_TRACE(limit);
        testsupport::TempDir dir;
        // The tap runs under prlimit with the given limit on open files, with a fresh tap and temp
        // folder for each limit.
        testsupport::TapProcess tap(Args(dir.File("tap.pcapng"), sim.TcpPort()),
                                    {prlimit, "--nofile=" + std::to_string(limit)});
        ASSERT_NE(tap.Port(), 0);
        std::vector<platform::TcpClient> served;
        bool refused = false;
        // At most ten hosts connect, and the loop stops at the first one refused.
        for (int i = 0; i < 10 && !refused; ++i) {
            auto client = platform::TcpClient::Connect("127.0.0.1", tap.Port(), 2000);
            ASSERT_TRUE(client);
            ASSERT_EQ(client->Write(none, 2000), none.size());
            // Either a reply or a close must arrive within 1500 ms. A connection with neither
            // fails the test.
            if (!client->WaitReadable(1500)) FAIL() << "connection " << i << " was left waiting";
            // The empty request only reads. A whole reply counts the connection as served;
            // anything else counts it as refused.
            if (Exchange(*client, {}).has_value()) {
                served.push_back(std::move(*client));
            } else {
                refused = true;
            }
        }
        EXPECT_TRUE(refused);
        EXPECT_FALSE(served.empty());
        // Connections served before the refusal must still answer a new request.
        for (platform::TcpClient& client : served) EXPECT_TRUE(Exchange(client, none).has_value());
        EXPECT_EQ(tap.Stop().status, 0);
    }
}

// When the sign cannot be reached, the tap's message says why in the system's words.
TEST(Signtap, ASignThatCannotBeReachedIsNamedWithTheSystemsReason)
{
    const std::uint16_t closed = testsupport::ClosedLoopbackPort();
    ASSERT_NE(closed, 0);
    testsupport::TempDir dir;
    std::string error;
    // TapLoop runs in-process here rather than as a program, so its error stream can be read
    // directly.
    auto capture = platform::CaptureFile::Create(dir.File("tap.pcapng"), "signtap test", error);
    ASSERT_TRUE(capture) << error;
    std::uint16_t port = 0;
    const auto listener = platform::ListenTcp("127.0.0.1", 0, port, error);
    ASSERT_TRUE(listener) << error;
    // Writing one byte to the pipe's write end is what lets Run return; the two OsHandles own the
    // pipe's ends.
    int stopPipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(stopPipe), 0);
    const platform::OsHandle stopRead(platform::HandleKind::File, stopPipe[0]);
    const platform::OsHandle stopWrite(platform::HandleKind::File, stopPipe[1]);

    tap::TapConfig config;
    config.listen = {"127.0.0.1", 0};
    config.to = {"127.0.0.1", closed};
    std::ostringstream errors;
    tap::TapLoop loop(config, *capture, nullptr, errors);
    std::string ended;
    // Run blocks, so it runs on its own thread until the stop byte arrives.
    std::thread serving([&] { ended = loop.Run(*listener, stopRead); });
    {
        auto host = platform::TcpClient::Connect("127.0.0.1", port, 2000);
        ASSERT_TRUE(host);
        // The tap closes the host's connection once the sign refused its own.
        std::uint8_t byte = 0;
        EXPECT_EQ(host->Read(std::span<std::uint8_t>(&byte, 1), 2000), 0u);
    }
    const char stop = 's';
    ASSERT_EQ(::write(stopPipe[1], &stop, 1), 1);
    serving.join();
    // Run returns an empty string, and the refusal is written only to the error stream, with the
    // system's reason text.
    EXPECT_EQ(ended, "");
    EXPECT_EQ(errors.str(), "signtap: cannot connect to the sign at 127.0.0.1:" + std::to_string(closed) +
                                ": Connection refused; the host's connection is closed\n");
}

TEST(Signtap, CommandLine)
{
    const std::string tap = testsupport::BinDir() + "/signtap";
    const auto help = testsupport::RunProgram(tap, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--listen ADDRESS:PORT"), std::string::npos);
    const auto version = testsupport::RunProgram(tap, {"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 only tests that the output starts with "signtap ".
    EXPECT_EQ(version.out.rfind("signtap ", 0), 0u) << version.out;

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case is a bad command line. Its message only has to appear somewhere in stderr, so text
    // around it, such as the rejected value, is allowed.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--to", "127.0.0.1:2015", "--capture", "x"}, "--listen is missing"},
        {{"--listen", "127.0.0.1:0", "--capture", "x"}, "--to is missing"},
        {{"--listen", "127.0.0.1:0", "--to", "127.0.0.1:2015"}, "--capture is missing"},
        {{"--listen", "localhost:1", "--to", "127.0.0.1:2015", "--capture", "x"}, "is not ADDRESS:PORT"},
        {{"--listen", "127.0.0.1:0", "--to", "127.0.0.1:0", "--capture", "x"}, "cannot be 0"},
        {{"--listen"}, "needs a value"},
        {{"--pty", "x", "--to", "/dev/null", "--capture", "x"}, "--baud is missing"},
        {{"--pty", "x", "--baud", "9600", "--capture", "x"}, "--to is missing"},
        {{"--pty", "x", "--listen", "127.0.0.1:0", "--to", "/dev/null", "--baud", "9600", "--capture", "x"},
         "cannot be given together"},
        {{"--listen", "127.0.0.1:0", "--to", "127.0.0.1:2015", "--baud", "9600", "--capture", "x"},
         "--baud needs --pty"},
        {{"--pty", "x", "--to", "/dev/null", "--baud", "7", "--capture", "x"}, "is not a serial line's rate"},
    };
    for (const Case& c : cases) {
        const auto run = testsupport::RunProgram(tap, c.args);
        // Status 2 sets usage errors apart from the status 0 of --help and --version.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
