/*
 * Checks TcpExchange against a simulated sign on loopback TCP. Each case starts its own sim with
 * faults or reply data, sends the NONE probe, and checks the result, the monitor lines and the
 * unescaped bytes in the ReplyBuffer. With logging on, the port and send lines come first.
 * Whenever bytes arrive, a count-and-sum line follows, then either the stored reply's hex text or
 * a no-reply line, then the separator. The count is of the stored bytes, and the sum is over every
 * byte read. A connection that cannot be opened gives one error line, returns -1 and leaves the
 * buffer untouched.
 */
#include "bench/links/tcp_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "bench/links/collecting_monitor.h"
#include "protocol/frame_text.h"
#include "tests/links/sim_replies.h"
#include "tests/support/loopback.h"
#include "tests/support/sim_process.h"

namespace {

using namespace linkstest;

// These are the lines expected for the 14-byte probe. Every hex pair is followed by a blank, so
// the send line ends in one.
const std::string kSendLines[] = {"[PORT]: Send 127.0.0.1 bytes:14",
                                  "[SEND]: 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 "};

// The 300 ms time-out bounds how long a silent or unframed sign keeps each test waiting.
links::TcpRequest RequestFor(const testsupport::SimProcess& sim)
{
    links::TcpRequest request;
    request.address = sim.TcpHost();
    request.port = sim.TcpPort();
    request.timeoutMs = 300;
    request.pauseAfterCloseMs = 0;
    return request;
}

// The sum is the low eight bits of the plain byte total. For the plain reply, the 14 bytes read
// add up to 1377, and 1377 & 0xFF is 97.
unsigned ByteSum(const std::vector<std::uint8_t>& bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF;
}

// read and stored differ in two ways. Bytes before the first 7E are read (and summed) but not
// stored, and the 00 after a closing 7E is stored but never read.
struct TcpCase {
    const char* name;
    std::vector<std::string> simArgs;
    std::vector<std::uint8_t> read;    // every byte read from the connection
    std::vector<std::uint8_t> stored;  // the bytes kept, as they came, 00 appended when closed
    int result;
};

TEST(TcpExchange, StoresSumsLogsAndUnescapesTheReply)
{
    // A never-ending reply is cut at 992 bytes: the 7E 01 start and then 990 letters.
    std::vector<std::uint8_t> flood{0x7E, 0x01};
    flood.resize(992, 0x41);
    const TcpCase cases[] = {
        {"plain reply", {}, WithoutLast(NoneReply()), NoneReply(), 15},
        {"escaped data",
         {"--reply-data", "00 7E 7D"},
         WithoutLast(NoneReply({0x00, 0x7E, 0x7D})),
         NoneReply({0x00, 0x7E, 0x7D}),
         17},
        {"no end marker", {"--fault", "noend"}, WithoutLast(NoneReply(), 2), WithoutLast(NoneReply(), 2), 13},
        // Bytes before the start marker are summed but not stored.
        {"zeros before the frame",
         {"--fault", "prefix:00 00"},
         Join({0x00, 0x00}, WithoutLast(NoneReply())),
         NoneReply(),
         15},
        {"bytes before the frame",
         {"--fault", "prefix:11 22"},
         Join({0x11, 0x22}, WithoutLast(NoneReply())),
         NoneReply(),
         15},
        // A reply that never ends is cut at 992 bytes from its first 7E.
        {"flood", {"--fault", "flood:2000"}, flood, flood, 992},
        // 979 data bytes put the closing 7E at index 991: it is still taken, with its 00.
        {"closing 7E at the limit",
         {"--reply-data", "00 " + LettersText(978)},
         WithoutLast(NoneReply(Join({0x00}, Letters(978)))),
         NoneReply(Join({0x00}, Letters(978))),
         993},
        // One more data byte and the limit comes first: the closing 7E is never read.
        {"closing 7E past the limit",
         {"--reply-data", "00 " + LettersText(979)},
         WithoutLast(NoneReply(Join({0x00}, Letters(979))), 2),
         WithoutLast(NoneReply(Join({0x00}, Letters(979))), 2),
         992},
    };
    // Each case gets a fresh sim because the faults and reply data are given when the sim starts.
    for (const TcpCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SimProcess sim(linkstest::SimOptions(c.simArgs));
        links::ReplyBuffer reply;
        reply.bytes.fill(0xAB);
        links::CollectingMonitor monitor;
        const int result = links::TcpExchange(RequestFor(sim), NoneBytes(), reply, monitor);

        EXPECT_EQ(result, c.result);
        // The count line reports stored.size(), which is the wire length with escapes still in
        // place. The result is the length after unescaping, so for "escaped data" the two differ.
        EXPECT_EQ(monitor.Lines(),
                  (std::vector<std::string>{kSendLines[0], kSendLines[1],
                                            "[RECV]: Recv bytes:" + std::to_string(c.stored.size()) +
                                                " CheckSum:" + std::to_string(ByteSum(c.read)),
                                            "[RECV]: " + protocol::HexText(c.stored), kSeparator}));
        const std::vector<std::uint8_t> expected = Unescaped(c.stored);
        // The result must equal the length of the unescaped stored bytes. Only that prefix of the
        // buffer is compared.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.result));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reply.bytes.begin()));
    }
}

TEST(TcpExchange, WorkedExampleLinesForTheNoneProbe)
{
    testsupport::SimProcess sim({});
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    // Read without the appended 00, the 14 reply bytes sum to 1377, which gives CheckSum:97. The
    // count of 15 includes the 00.
    ASSERT_EQ(links::TcpExchange(RequestFor(sim), NoneBytes(), reply, monitor), 15);
    // FE FE 00 05 4E 4F 4E 45 00 sums to 0x0331; + 0x5AA5 gives the check 5D D6.
    EXPECT_EQ(monitor.Lines(), (std::vector<std::string>{
                                   kSendLines[0], kSendLines[1], "[RECV]: Recv bytes:15 CheckSum:97",
                                   "[RECV]: 7E 01 FE FE 00 05 4E 4F 4E 45 00 5D D6 7E 00 ", kSeparator}));
}

TEST(TcpExchange, SilentSignGivesNoneRespondWithoutCountLine)
{
    testsupport::SimProcess sim(linkstest::SimOptions({"--fault", "silent"}));
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log);
        links::TcpRequest request = RequestFor(sim);
        request.log = log;
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        // A silent sign returns -1. The no-reply line is written even with logging off, but with
        // nothing read there is no count-and-sum line.
        EXPECT_EQ(links::TcpExchange(request, NoneBytes(), reply, monitor), -1);
        std::vector<std::string> lines;
        if (log) lines = {kSendLines[0], kSendLines[1]};
        lines.insert(lines.end(), {"[RECV]: None Respond from : TCP127.0.0.1", kSeparator});
        EXPECT_EQ(monitor.Lines(), lines);
    }
}

// Bytes came but none was a 7E: nothing is stored, yet the count-and-sum line shows
// what was read before the no-reply line.
TEST(TcpExchange, ReplyWithoutAStartMarkerIsNoReply)
{
    testsupport::SimProcess sim(linkstest::SimOptions({"--fault", "unframed"}));
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    EXPECT_EQ(links::TcpExchange(RequestFor(sim), NoneBytes(), reply, monitor), -1);
    const std::vector<std::uint8_t> frame = NoneReply();
    // body drops the frame's first two and last two bytes. Its sum is what the unframed sign sent,
    // while the count stays 0 because no 7E started a stored reply.
    const std::vector<std::uint8_t> body(frame.begin() + 2, frame.end() - 2);
    EXPECT_EQ(monitor.Lines(),
              (std::vector<std::string>{kSendLines[0], kSendLines[1],
                                        "[RECV]: Recv bytes:0 CheckSum:" + std::to_string(ByteSum(body)),
                                        "[RECV]: None Respond from : TCP127.0.0.1", kSeparator}));
}

TEST(TcpExchange, WithoutLogBothReceiveLinesStay)
{
    testsupport::SimProcess sim({});
    links::TcpRequest request = RequestFor(sim);
    request.log = false;
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    // Turning logging off removes only the port and send lines. Both receive lines and the
    // separator stay.
    EXPECT_EQ(links::TcpExchange(request, NoneBytes(), reply, monitor), 15);
    EXPECT_EQ(monitor.Lines(),
              (std::vector<std::string>{"[RECV]: Recv bytes:15 CheckSum:97",
                                        "[RECV]: " + protocol::HexText(NoneReply()), kSeparator}));
}

TEST(TcpExchange, UnreachableOrMalformedAddressIsAnError)
{
    const std::uint16_t closed = testsupport::ClosedLoopbackPort();
    // The refused-connection case needs a real port number, so a zero port stops the test here.
    ASSERT_NE(closed, 0);
    struct Case {
        std::string address;
        std::uint16_t port;
        // Only the loopback refusal carries the system's error text. The other three addresses
        // fail the exchange's own dotted-IPv4 check, which rejects the empty string, an octet of
        // 300 and a host name alike.
        std::string why;  // the system's reason, or the exchange's own
    };
    const Case cases[] = {{"127.0.0.1", closed, "Connection refused"},
                          {"", 2015, "not a dotted IPv4 address"},
                          {"127.0.0.300", 2015, "not a dotted IPv4 address"},
                          {"localhost-ish", 2015, "not a dotted IPv4 address"}};
    for (const auto& [address, port, why] : cases) {
        SCOPED_TRACE(address);
        links::TcpRequest request;
        request.address = address;
        request.port = port;
        request.timeoutMs = 300;
        links::ReplyBuffer reply;
        reply.bytes.fill(0xAB);
        links::CollectingMonitor monitor;
        // TCP returns -1 when the connection cannot be opened, while the serial exchange returns 0
        // for a device it cannot open.
        EXPECT_EQ(links::TcpExchange(request, NoneBytes(), reply, monitor), -1);
        EXPECT_EQ(monitor.Lines(), (std::vector<std::string>{"[ERROR]: Can't Open TCPIP " + address +
                                                                 " port " + std::to_string(port) + ": " + why,
                                                             kSeparator}));
        EXPECT_TRUE(std::all_of(reply.bytes.begin(), reply.bytes.end(), [](auto b) { return b == 0xAB; }));
    }
}

}  // namespace
