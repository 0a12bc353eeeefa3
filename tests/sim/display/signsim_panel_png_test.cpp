/*
 * Starts a signsim process with a 32 x 16 panel and a frozen clock. It sends that process protocol
 * frames over loopback TCP, then fetches /panel.png over HTTP and compares the decoded pixels with
 * an ASCII grid of one character per LED. SendFrame opens a fresh connection for each frame and
 * returns the status byte of the reply. PanelGrid decodes the PNG with the test's own reader and
 * checks its size before building the grid. One test stores an INST text program and the other
 * builds an event-mode text window; each expects its lit letter or letters at a fixed place.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "bench/events/event_frame.h"
#include "protocol/wire_frame.h"
#include "tests/sim/display/panel_fixture.h"
#include "tests/sim/display/png_rows.h"
#include "tests/sim/wire_client.h"
#include "tests/support/sim_process.h"

namespace {

using namespace paneltest;
using simtest::Bytes;

// A 32 x 16 signsim with a frozen clock whose /panel.png is read back by the test's
// own decoder, so neither the PNG writer nor the model checks itself.
class SignsimPanelPng : public testing::Test {
protected:
    // http_ takes its address from sim_, so sim_ must already be running; members are built in
    // declaration order, and sim_ is declared before http_.
    SignsimPanelPng() : sim_(Options()), http_("http://" + sim_.HttpAddress()) {}

    static testsupport::SimProcess::Options Options()
    {
        testsupport::SimProcess::Options options;
        // Port 0 lets the process pick a free HTTP port, which the constructor reads back through
        // HttpAddress.
        options.extraArgs = {"--http", "127.0.0.1:0", "--frozen", "--panel", "32x16"};
        return options;
    }

    // Sends one whole frame over loopback TCP and returns the reply's status byte.
    int SendFrame(const Bytes& frame)
    {
        const platform::UniqueFd fd = simtest::ConnectTcp(sim_.TcpHost(), sim_.TcpPort());
        simtest::WriteAll(fd.Get(), frame);
        const simtest::Received reply = simtest::ReadReply(fd.Get(), 5000);
        // Byte 10 of the reply is the status. A reply of 10 bytes or fewer gives -1, so an
        // ASSERT_EQ against 0x00 fails instead of reading past the end.
        return reply.bytes.size() > 10 ? reply.bytes[10] : -1;
    }

    int SendEvent(const events::EventCommand& command)
    {
        // Event commands are wrapped in an EventFrame addressed with 1 and then sent like any
        // other frame.
        return SendFrame(events::EventFrame(1, command).bytes);
    }

    std::string PanelGrid()
    {
        const auto result = http_.Get("/panel.png");
        // A failed request or a non-200 status returns a text that can never equal an expected
        // grid, so the comparison fails with a readable message.
        if (!result || result->status != 200) return "no /panel.png";
        const PngPixels png = ReadPng(result->body);
        // These checks use EXPECT rather than ASSERT, so a PNG of the wrong size still prints the
        // grid it produced.
        EXPECT_EQ(png.error, "");
        EXPECT_EQ(png.width, 32);
        EXPECT_EQ(png.height, 16);
        return PngGrid(png);
    }

    testsupport::SimProcess sim_;
    httplib::Client http_;
};

TEST_F(SignsimPanelPng, RowsComeTopToBottomInTheirColours)
{
    const std::string text = "[FC2]Hi";
    // INST content is the command name, a 0x00, the file id 0x0001 in two bytes, the default
    // options, a two-byte big-endian text length and then the text. Here the text is 7 bytes, so
    // the length bytes are 0x00 0x07.
    Bytes content{'I', 'N', 'S', 'T', 0x00, 0x00, 0x01};
    const Bytes o = InstOptions({});
    content.insert(content.end(), o.begin(), o.end());
    content.insert(content.end(), {0x00, static_cast<std::uint8_t>(text.size())});
    content.insert(content.end(), text.begin(), text.end());
    ASSERT_EQ(SendFrame(protocol::WireFrame(1, content)), 0x00);
    // '.' is a dark LED and 'Y' a lit one in the colour [FC2] selects. "Hi" fills rows 4 to 9,
    // with its first column at 11.
    EXPECT_EQ(PanelGrid(), R"(................................
................................
................................
................................
...........Y..Y...Y.............
...........Y..Y.................
...........YYYY..YY.............
...........Y..Y...Y.............
...........Y..Y...Y.............
...........Y..Y..YYY............
................................
................................
................................
................................
................................
................................)");
}

// A text window of event mode stands in its own area (x 20, 12 wide, y 8, 8 high):
// the service hands the model every offset where the sign put it.
TEST_F(SignsimPanelPng, AnEventWindowShowsInItsArea)
{
    // InitialEvent puts the sign into event mode before the window is defined and started.
    ASSERT_EQ(SendEvent(events::InitialEvent()), 0x00);
    events::WindowHeader header;
    header.window = 1;
    // The letter's left column lands at 23, three columns into the area that starts at 20. Its top
    // row is row 8, the first row of the area.
    header.area = {20, 12, 8, 8};
    header.color = Green;
    header.word16 = kAscii5x7;
    header.word18 = kGb16;
    const std::vector<std::uint8_t> text{'E'};
    const auto command = events::TextOut(header, text);
    // TextOut returns an optional; ASSERT_TRUE stops the test if it built no command from this
    // header and text.
    ASSERT_TRUE(command);
    ASSERT_EQ(SendEvent(*command), 0x00);
    // The first flag of the mask stands for window 1, so only the window defined above is started.
    ASSERT_EQ(SendEvent(events::StartWindows(events::WindowMask({true}))), 0x00);
    EXPECT_EQ(PanelGrid(), R"(................................
................................
................................
................................
................................
................................
................................
................................
.......................GGGG.....
.......................G........
.......................GGG......
.......................G........
.......................G........
.......................GGGG.....
................................
................................)");
}

}  // namespace
