/*
 * Checks that SendFrameText, SendFrame and ExchangeBytes pick the serial or the TCP exchange from
 * the request's link and write the same monitor lines as that exchange. It also checks that text
 * that is too long or is not hex pairs is refused before any byte reaches the sign. The BothLinks
 * fixture starts one simulated sign that answers on a pty and on loopback TCP, so each test can
 * send one frame over both links and compare what comes back. The result is the number of reply
 * bytes stored: 0 when the text is refused, and -1 when TCP gets no reply. The ReplyBuffer keeps
 * its old contents between calls.
 */
#include "bench/links/send_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/links/collecting_monitor.h"
#include "protocol/frame_text.h"
#include "tests/links/sim_replies.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

using testsupport::kSeparator;

namespace {

using linkstest::kNoneText;
using linkstest::NoneReply;

// One virtual sign reachable both ways: loopback TCP and a pty.
struct BothLinks {
    // Only sim is listed here. dir is still built first, because it is declared first, and sim's
    // options already use dir.File("sign") as the pty link path.
    explicit BothLinks(std::vector<std::string> args = {})
        : sim(linkstest::SimOptions(std::move(args), dir.File("sign")))
    {
    }
    // Both the serial and the TCP settings are filled in, so one request works for either link and
    // only request.link decides which set is used. Serial port 7 shows up in the log as "COM7".
    links::SendRequest Request(links::Link link) const
    {
        links::SendRequest request;
        request.link = link;
        request.serial.device = sim.PtyPath();
        request.serial.port = 7;
        request.serial.baudRate = 115200;
        request.serial.timeoutMs = 200;
        request.tcp.address = sim.TcpHost();
        request.tcp.port = sim.TcpPort();
        request.tcp.timeoutMs = 300;
        request.tcp.pauseAfterCloseMs = 0;
        return request;
    }
    // This member must stay declared before sim. Members are built in declaration order, and sim's
    // initializer reads dir's path.
    testsupport::TempDir dir;
    testsupport::SimProcess sim;
};

// Over TCP there are two extra things: the port line names the address and the 14 bytes sent, and
// a count-and-sum line comes before the hex reply line. The return value is 15 on both links.
TEST(SendFrameText, DispatchesByLinkChoice)
{
    BothLinks sign;
    // Both links expect the same reply line: the hex text of the simulated sign's answer to the
    // NONE probe.
    const std::string reply = "[RECV]: " + protocol::HexText(NoneReply());
    struct Case {
        links::Link link;
        std::vector<std::string> lines;
    } cases[] = {
        {links::Link::Rs232, {"[PORT]: COM7", "[SEND]: " + kNoneText, reply, kSeparator}},
        {links::Link::Tcpip,
         {"[PORT]: Send 127.0.0.1 bytes:14", "[SEND]: " + kNoneText, "[RECV]: Recv bytes:15 CheckSum:97",
          reply, kSeparator}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.link));
        const links::SendRequest request = sign.Request(c.link);
        // This reply shadows the outer string. The expected line was already copied into cases.
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        EXPECT_EQ(links::SendFrameText(request, kNoneText, reply, monitor), 15);
        EXPECT_EQ(monitor.Lines(), c.lines);
    }
}

// The serial device does not exist and the baud rate is odd. A TCP send still returns 15, so the
// serial fields are never opened on this link.
TEST(SendFrameText, SerialSettingsDoNotMatterOverTcp)
{
    BothLinks sign;
    links::SendRequest request = sign.Request(links::Link::Tcpip);
    request.serial.device = sign.dir.File("no-such-port");
    request.serial.baudRate = 4800;
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    EXPECT_EQ(links::SendFrameText(request, kNoneText, reply, monitor), 15);
}

TEST(SendFrameText, RefusesTextLongerThan2047Characters)
{
    BothLinks sign;
    // Blanks after the last pair add no bytes.
    const auto padded = [](std::size_t size) {
        return kNoneText + std::string(size - kNoneText.size(), ' ');
    };
    // In each loop pass, the 2047-character text is accepted and the 2048-character text is
    // refused, and both contain the same frame.
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        EXPECT_EQ(links::SendFrameText(sign.Request(link), padded(2047), reply, monitor), 15);
        EXPECT_EQ(monitor.Lines().back(), kSeparator);
        // rfind with position 0 checks a prefix, so a port line means the link was actually
        // opened.
        EXPECT_EQ(monitor.Lines()[0].rfind("[PORT]: ", 0), 0u);

        monitor.Clear();
        // The refusal returns 0 and logs only the error and the separator. There is no port line,
        // so no link was opened.
        EXPECT_EQ(links::SendFrameText(sign.Request(link), padded(2048), reply, monitor), 0);
        EXPECT_EQ(monitor.Lines(),
                  (std::vector<std::string>{
                      "[ERROR]: Frame text too long: 2048 characters, the limit is 2047", kSeparator}));
    }
}

TEST(SendFrame, LogsAndAnswersAsTheSameFrameSentAsText)
{
    BothLinks sign;
    const std::vector<std::uint8_t> frame = linkstest::NoneBytes();
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        const links::SendRequest request = sign.Request(link);
        links::ReplyBuffer asText;
        links::CollectingMonitor textLines;
        // This uses ASSERT because comparing against a failed text send would mean nothing.
        ASSERT_EQ(links::SendFrameText(request, kNoneText, asText, textLines), 15);
        links::ReplyBuffer asBytes;
        links::CollectingMonitor byteLines;
        EXPECT_EQ(links::SendFrame(request, frame, asBytes, byteLines), 15);
        // The send line for the byte frame is its hex text, so both monitors hold exactly the same
        // lines.
        EXPECT_EQ(byteLines.Lines(), textLines.Lines());
        EXPECT_EQ(asBytes.bytes, asText.bytes);
    }
}

// Ready wire bytes exchanged with their lines show on either link what went out,
// as a frame given in bytes does: there is no typed text to echo.
TEST(ExchangeBytes, LoggedShowsTheWireBytesAsTheSendLineOnBothLinks)
{
    BothLinks sign;
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        EXPECT_EQ(links::ExchangeBytes(sign.Request(link), linkstest::NoneBytes(), true, reply, monitor), 15);
        ASSERT_GE(monitor.Lines().size(), 2u);
        // Passing true keeps the lines. The second line is then the send line, built from the
        // given bytes because no text was typed.
        EXPECT_EQ(monitor.Lines()[1], "[SEND]: " + kNoneText);
    }
}

TEST(SendFrame, RefusesAFrameWhoseTextWouldPass2047Characters)
{
    BothLinks sign;
    // 682 bytes are 2,046 characters of FrameText; 683 are 2,049.
    const auto padded = [](std::size_t size) {
        std::vector<std::uint8_t> frame = linkstest::NoneBytes();
        frame.resize(size, 0x00);
        return frame;
    };
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        // The result is not checked. The test only needs the 682-byte frame to pass the length
        // check and reach the port line.
        links::SendFrame(sign.Request(link), padded(682), reply, monitor);
        ASSERT_FALSE(monitor.Lines().empty());
        EXPECT_EQ(monitor.Lines()[0].rfind("[PORT]: ", 0), 0u);

        monitor.Clear();
        // 683 bytes make 2049 characters, over the 2047 limit, so the call returns 0 before any
        // port is opened.
        EXPECT_EQ(links::SendFrame(sign.Request(link), padded(683), reply, monitor), 0);
        EXPECT_EQ(monitor.Lines(),
                  (std::vector<std::string>{
                      "[ERROR]: Frame text too long: 2049 characters, the limit is 2047", kSeparator}));
    }
}

// The sign writes every frame it receives to its log as an "RX" line. After one refused send and
// one accepted send, the log must hold exactly one line.
TEST(SendFrameText, RefusedTextReachesNoSign)
{
    testsupport::TempDir dir;
    const std::string log = dir.File("sign.log");
    // The empty pty path means no pty is made. TCP is on and the log file is set.
    testsupport::SimProcess sim(linkstest::SimOptions({}, {}, true, log));
    links::SendRequest request;
    request.link = links::Link::Tcpip;
    request.tcp.address = sim.TcpHost();
    request.tcp.port = sim.TcpPort();
    request.tcp.timeoutMs = 300;
    request.tcp.pauseAfterCloseMs = 0;
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    // 3000 dashes after the probe text go far past 2047 characters, so this send returns 0.
    EXPECT_EQ(links::SendFrameText(request, kNoneText + std::string(3000, '-'), reply, monitor), 0);
    EXPECT_EQ(links::SendFrameText(request, kNoneText, reply, monitor), 15);
    EXPECT_EQ(testsupport::ReadTextFile(log), "RX " + kNoneText + "\n");
}

// Typed text is hex pairs separated by blanks, or nothing goes out: no half frame
// reaches the sign, and the monitor says where the text goes wrong.
TEST(SendFrameText, TextThatIsNotHexPairsReachesNoSign)
{
    testsupport::TempDir dir;
    const std::string log = dir.File("sign.log");
    testsupport::SimProcess sim(linkstest::SimOptions({}, dir.File("sign"), true, log));
    // This test has its own sim with both a pty and a log, so the log collects what arrives on
    // either link.
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        links::SendRequest request;
        request.link = link;
        request.serial.device = sim.PtyPath();
        request.serial.timeoutMs = 200;
        request.tcp.address = sim.TcpHost();
        request.tcp.port = sim.TcpPort();
        request.tcp.timeoutMs = 300;
        request.tcp.pauseAfterCloseMs = 0;
        links::ReplyBuffer reply;
        links::CollectingMonitor monitor;
        // The lone '0' is at character 40 counted from one. Thirteen pairs, each with its blank,
        // fill 39 characters.
        EXPECT_EQ(links::SendFrameText(request, "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 0", reply, monitor),
                  0);
        EXPECT_EQ(
            monitor.Lines(),
            (std::vector<std::string>{"[ERROR]: Frame not sent: character 40 '0' is a lone hex digit, a byte "
                                      "has two (a frame is hex byte pairs separated by blanks)",
                                      kSeparator}));
        // Without its last blank the same frame goes out whole.
        EXPECT_EQ(links::SendFrameText(request, "7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00", reply, monitor),
                  15);
    }
    // There are two RX lines, one per link, and both are the corrected frame. The refused sends
    // added none.
    EXPECT_EQ(testsupport::ReadTextFile(log), "RX " + kNoneText + "\nRX " + kNoneText + "\n");
}

// An empty text still opens the link and sends 0 bytes. The TCP exchange then waits out its
// time-out and returns -1, and the log shows an empty send line and the no-reply line.
TEST(SendFrameText, EmptyTextSendsNothingAndWaitsInVain)
{
    BothLinks sign;
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    EXPECT_EQ(links::SendFrameText(sign.Request(links::Link::Tcpip), "", reply, monitor), -1);
    EXPECT_EQ(monitor.Lines(),
              (std::vector<std::string>{"[PORT]: Send 127.0.0.1 bytes:0",
                                        "[SEND]: ", "[RECV]: None Respond from : TCP127.0.0.1", kSeparator}));
}

// The first reply is longer (two bytes before its frame); the second overwrites only
// its own length, and the first reply's tail stays beyond it.
TEST(SendFrameText, SecondSendLeavesTheOlderTailBeyondItsResult)
{
    // With --fault-count 1, only the first reply gets the 11 22 prefix. On the serial link the
    // prefix is stored, so the first result is 17 = 2 + 15.
    BothLinks sign({"--fault", "prefix:11 22", "--fault-count", "1"});
    links::ReplyBuffer reply;
    links::CollectingMonitor monitor;
    const links::SendRequest request = sign.Request(links::Link::Rs232);
    // This uses ASSERT because the byte checks below depend on the first reply having been 17
    // bytes.
    ASSERT_EQ(links::SendFrameText(request, kNoneText, reply, monitor), 17);
    ASSERT_EQ(links::SendFrameText(request, kNoneText, reply, monitor), 15);
    const std::vector<std::uint8_t> second = NoneReply();
    EXPECT_TRUE(std::equal(second.begin(), second.end(), reply.bytes.begin()));
    // The first reply was 11 22 and the 15-byte frame: its last two bytes were 7E 00.
    EXPECT_EQ(reply.bytes[15], 0x7E);
    // Bytes 15 and 16 still hold the first reply's tail.
    EXPECT_EQ(reply.bytes[16], 0x00);
}

}  // namespace
