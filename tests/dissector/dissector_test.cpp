/*
 * Checks the signframe Lua dissector end to end: each test writes a capture, runs tshark with the
 * plugin loaded and compares field values, or the -V text, with expected rows. The capture comes
 * from CaptureFile or is a hand-built classic pcap of one TCP connection. Frame builds wire frames
 * from a command's letters and data, optionally overwriting the check, and WriteCapture puts a
 * list of Packets on one interface. Rows hold one entry per packet in capture order, with empty
 * strings where a packet lacks a field and comma-joined values where one packet holds several
 * frames. The Dissector fixture skips each of its tests when tshark is missing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/capture_file.h"
#include "protocol/frame_layout.h"
#include "protocol/frame_text.h"
#include "protocol/wire_frame.h"
#include "tests/dissector/tshark.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

using platform::CaptureFile;
using protocol::CaptureDirection;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// One packet for WriteCapture: its direction, its wire bytes and its time in microseconds since
// the clock's epoch, 0 when left out.
struct Packet {
    CaptureDirection direction;
    Bytes bytes;
    long long micros = 0;
};

// Command letters, then data, as one byte sequence: Content("QVER", {0x02}) gives five bytes, the
// four letters and 0x02, which is the length 5 the reply rows expect.
Bytes Content(std::string_view command, Bytes data)
{
    Bytes content;
    content.reserve(command.size() + data.size());
    for (char letter : command) content.push_back(static_cast<std::uint8_t>(letter));
    for (std::uint8_t b : data) content.push_back(b);
    return content;
}

// A frame with FrameCheckSum, or with the check given (FF FF, or a wrong one).
Bytes Frame(std::string_view command, Bytes data, std::optional<std::uint16_t> check = std::nullopt)
{
    // The check's two bytes are the fourth and third from the end, high byte first: a check of
    // 0x1234 puts 0x12 at size-4 and 0x34 at size-3, leaving the last two bytes as WireFrame wrote
    // them.
    Bytes frame = protocol::WireFrame(protocol::kAllSignsId, Content(command, std::move(data)));
    if (check) {
        frame[frame.size() - 4] = static_cast<std::uint8_t>(*check >> 8);
        frame[frame.size() - 3] = static_cast<std::uint8_t>(*check & 0xFF);
    }
    return frame;
}

// Writes the packets in order on a single interface and returns the file's path; the capture
// leaves scope before the caller reads the file. EXPECT_TRUE stands where ASSERT_TRUE cannot,
// since gtest's fatal assertions only work in functions returning void.
std::string WriteCapture(const testsupport::TempDir& dir, const std::vector<Packet>& packets)
{
    const std::string path = dir.File("exchange.pcapng");
    std::string error;
    auto capture = CaptureFile::Create(path, "signtools test", error);
    EXPECT_TRUE(capture) << error;
    const std::uint32_t link = capture->AddInterface("127.0.0.1:2015");
    for (const Packet& packet : packets)
        capture->Packet(link, CaptureFile::Clock::time_point(std::chrono::microseconds(packet.micros)),
                        packet.direction, packet.bytes);
    return path;
}

// tshark's full packet detail (-V) as text, searched for value labels that the -T fields output
// does not show.
std::string Verbose(const std::string& file)
{
    return testsupport::RunProgram(testsupport::TsharkPath(),
                                   {"-X", "lua_script:" + testsupport::SignframePlugin(), "-r", file, "-V"})
        .out;
}

class Dissector : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body as well, so no test of this fixture runs tshark
        // when it is absent.
        if (testsupport::TsharkPath().empty()) GTEST_SKIP() << "tshark is not installed";
    }
    testsupport::TempDir dir_;
};

// 1700000000 seconds after the epoch, in microseconds; the tests add small offsets to it.
constexpr long long kStart = 1'700'000'000'000'000;

}  // namespace

TEST_F(Dissector, RequestAndReplyWithStatusCheckDirectionLinkAndTime)
{
    const std::string file =
        WriteCapture(dir_, {
                               {CaptureDirection::ToSign, Frame("NONE", {}), kStart},
                               {CaptureDirection::FromSign, Frame("NONE", {0x00}), kStart + 1500},
                               {CaptureDirection::ToSign, Frame("QVER", {}, 0xFFFF), kStart + 5000},
                               {CaptureDirection::FromSign, Frame("QVER", {0x02}, 0x1234), kStart + 25'000},
                           });
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.command", "signframe.status", "signframe.check_ok", "signframe.direction",
               "signframe.response_to", "signframe.time", "signframe.id", "signframe.length"});
    // Requests have length 4 (the letters) and replies 5 (letters and status). The first reply
    // answers frame 1 after 1500 microseconds, shown as 0.001500000; the second answers frame 3
    // after 25000 - 5000 = 20000. check_ok is 0 only for the wrong 0x1234; 0xFFFF counts as good.
    // Every frame carries kAllSignsId, read as 65278.
    const Rows expected{
        {"NONE", "", "1", "request", "", "", "65278", "4"},
        {"NONE", "0x00", "1", "reply", "1", "0.001500000", "65278", "5"},
        {"QVER", "", "1", "request", "", "", "65278", "4"},
        {"QVER", "0x02", "0", "reply", "3", "0.020000000", "65278", "5"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(Dissector, RequestLearnsItsReplyOnASecondPass)
{
    const std::string file =
        WriteCapture(dir_, {
                               {CaptureDirection::ToSign, Frame("NONE", {}), kStart},
                               {CaptureDirection::ToSign, Frame("QVER", {}), kStart + 100},
                               {CaptureDirection::FromSign, Frame("QVER", {0x00}), kStart + 900},
                           });
    // The last argument turns on tshark's two passes; only then can the earlier request show
    // response_in, the number of the frame that answers it.
    const Rows rows =
        testsupport::TsharkFields(file, {"signframe.response_in", "signframe.response_to"}, nullptr, true);
    // The NONE got no reply: the QVER after it was the request that the reply answers.
    const Rows expected{{"", ""}, {"3", ""}, {"", "2"}};
    EXPECT_EQ(rows, expected);
}

// Two links in one capture (two signs, or two connections of a tap), their exchanges
// interleaved: each reply answers the request of its own interface, in one pass and
// in two.
TEST_F(Dissector, RepliesPairWithinTheirInterface)
{
    const std::string file = dir_.File("two.pcapng");
    {
        std::string error;
        auto capture = CaptureFile::Create(file, "signtools test", error);
        ASSERT_TRUE(capture) << error;
        const std::uint32_t first = capture->AddInterface("127.0.0.1:2015");
        const std::uint32_t second = capture->AddInterface("127.0.0.1:2016");
        const auto at = [](long long micros) {
            return CaptureFile::Clock::time_point(std::chrono::microseconds(micros));
        };
        capture->Packet(first, at(kStart), CaptureDirection::ToSign, Frame("NONE", {}));
        capture->Packet(second, at(kStart + 100), CaptureDirection::ToSign, Frame("QVER", {}));
        capture->Packet(first, at(kStart + 1000), CaptureDirection::FromSign, Frame("NONE", {0x00}));
        capture->Packet(second, at(kStart + 3000), CaptureDirection::FromSign, Frame("QVER", {0x00}));
    }
    const Rows onePass = testsupport::TsharkFields(file, {"signframe.response_to", "signframe.time"});
    // Frame 3 answers frame 1 after 1000 microseconds and frame 4 answers frame 2 after 3000 - 100
    // = 2900, even though frame 2 is the latest request when frame 3 arrives; pairing across
    // interfaces would give frame 3 a response_to of 2.
    EXPECT_EQ(onePass, (Rows{{"", ""}, {"", ""}, {"1", "0.001000000"}, {"2", "0.002900000"}}));
    const Rows twoPasses =
        testsupport::TsharkFields(file, {"signframe.response_to", "signframe.time"}, nullptr, true);
    // The second pass must give the same pairing and times as the first.
    EXPECT_EQ(twoPasses, onePass);
}

// A version reply: the texts at their places, each up to its first zero byte; a reply
// that stops early shows the fields it holds.
TEST_F(Dissector, VersionReplyTextsByName)
{
    const auto text = [](std::string_view value, std::size_t width) {
        Bytes bytes(value.begin(), value.end());
        bytes.resize(width, 0x00);
        return bytes;
    };
    // Six leading bytes, the first a status of zero, then the texts at widths 16, 8, 8, 34
    // (spaces) and 16, each padded with zero bytes.
    Bytes data{0x00, 0, 0, 0, 0, 0};
    for (const Bytes& part :
         {text("ARM 2.10", 16), text("SUB 1.4", 8), text("AVR 3", 8), Bytes(34, 0x20), text("Hall B", 16)})
        data.insert(data.end(), part.begin(), part.end());
    // Six leading bytes and then exactly the 16 bytes of the first text, "ARM" and 13 zeros, so
    // only that field is present and the other three read empty.
    const Bytes shortReply{0x00, 0, 0, 0, 0, 0, 'A', 'R', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string file =
        WriteCapture(dir_, {{CaptureDirection::FromSign, Frame("QVER", data), kStart},
                            {CaptureDirection::FromSign, Frame("QVER", shortReply), kStart + 10}});
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.qver.arm", "signframe.qver.sub", "signframe.qver.avr", "signframe.qver.name"});
    EXPECT_EQ(rows, (Rows{{"ARM 2.10", "SUB 1.4", "AVR 3", "Hall B"}, {"ARM", "", "", ""}}));
}

// An image download: the header page, a data page and the sign's answer naming the page.
TEST_F(Dissector, ImagePagesByName)
{
    // The data's bytes give, in order, program id 7 (00 07), page 0xfefe, 3 pages (00 03), file
    // type 0x86 and count 32 (0x20); the 44 zero bytes that follow are shown as 88 hex digits.
    Bytes header{0x00, 0x07, 0xFE, 0xFE, 0x00, 0x03, 0x86, 0x20};
    header.resize(header.size() + 44, 0x00);
    // A data page: page 0x0001 of 3, file type 0x85 and a count of 4 for the four bytes after it,
    // shown as their hex 47494638.
    const Bytes page{0x00, 0x07, 0x00, 0x01, 0x00, 0x03, 0x85, 0x04, 'G', 'I', 'F', '8'};
    const std::string file = WriteCapture(
        dir_, {{CaptureDirection::ToSign, Frame("OGIF", header), kStart},
               {CaptureDirection::ToSign, Frame("OGIF", page), kStart + 10},
               {CaptureDirection::FromSign, Frame("OGIF", {0x00, 0, 0, 0, 0x00, 0x01}), kStart + 20}});
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.ogif.program_id", "signframe.ogif.page", "signframe.ogif.pages",
               "signframe.ogif.file_type", "signframe.ogif.count", "signframe.ogif.bytes"});
    EXPECT_EQ(rows, (Rows{{"7", "0xfefe", "3", "0x86", "32", std::string(88, '0')},
                          {"7", "0x0001", "3", "0x85", "4", "47494638"},
                          {"", "0x0001", "", "", "", ""}}));
    // Only the -V text gives the 0xfefe page its label, header page.
    EXPECT_NE(Verbose(file).find("Page: header page (0xfefe)"), std::string::npos);
}

TEST_F(Dissector, WrongCheckRaisesAWarningAndFfFfIsNotChecked)
{
    const std::string file =
        WriteCapture(dir_, {
                               {CaptureDirection::FromSign, Frame("NONE", {0x00}, 0x1234)},
                               {CaptureDirection::FromSign, Frame("NONE", {0x00}, 0xFFFF)},
                           });
    const Rows rows =
        testsupport::TsharkFields(file, {"signframe.check", "signframe.check_ok", "_ws.expert.message"});
    // The expert message gives the check found on the wire and the one the dissector computed;
    // 0xFFFF raises no message and counts as good.
    const Rows expected{
        {"0x1234", "0", "Wrong FrameCheckSum: 1234, expected 5DD6"},
        {"0xffff", "1", ""},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_NE(Verbose(file).find("Check: 0xffff (not checked)"), std::string::npos);
}

TEST_F(Dissector, EscapesAreUndoneBeforeTheFieldsAreRead)
{
    // Start id 126 (7E) and a sign id of 7D 7E: three escapes on the wire.
    Bytes frame = protocol::WireFrame(0x7D7E, Content("ALAS", {0x10, 0x55, 0x00, 0x7E}));
    const std::string file = WriteCapture(dir_, {{CaptureDirection::ToSign, frame}});
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.id", "signframe.length", "signframe.escapes", "signframe.alas.start_id",
               "signframe.check_ok", "_ws.expert.message"});
    // The id 0x7D7E reads as 32126, and the length 8 counts the four letters and four data bytes
    // once the escapes are undone; start_id 126 is the data's 00 7E pair.
    const Rows expected{{"32126", "8", "3", "126", "1", "3 escaped byte(s) undone"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(Dissector, InstOptionsAliasAndTextByName)
{
    // Text "Hello", alias "A1", start id 160, fonts 528 and 256, background Red/Black.
    const Bytes data{0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                     0x01, 0x00, 0x03, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00, 0x04, 0x05, 0x10, 0x06, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x07, 0x41, 0x31, 0x48, 0x65, 0x6C, 0x6C, 0x6F};
    // A check of 0xFFFF is not checked, so this frame's check needs no computing.
    const std::string file = WriteCapture(dir_, {{CaptureDirection::ToSign, Frame("INST", data, 0xFFFF)}});
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.inst.type", "signframe.inst.file_id", "signframe.inst.colour",
               "signframe.inst.asian_font", "signframe.inst.ascii_font", "signframe.inst.stay",
               "signframe.inst.action", "signframe.inst.background", "signframe.inst.speed",
               "signframe.inst.alias", "signframe.inst.text"});
    const Rows expected{{"0x00", "160", "3", "0x0210", "0x0100", "4", "5", "0x10", "6", "A1", "Hello"}};
    EXPECT_EQ(rows, expected);
    const std::string text = Verbose(file);
    EXPECT_NE(text.find("Command: INST (store a text program)"), std::string::npos) << text;
    EXPECT_NE(text.find("Program type: normal (0x00)"), std::string::npos) << text;
    EXPECT_NE(text.find("Background action: Red/Black (0x10)"), std::string::npos) << text;
}

TEST_F(Dissector, TimeFieldsAliasRecordsAndMemoryPages)
{
    // 2009-01-02 03:04:05, a Friday; an alias record of program 200 "AB", hidden; a
    // page of three bytes written at 0x100000.
    Bytes aliasRecord{0x00, 0x00, 0xC8, 0x00, 0x41, 0x42};
    // Bytes 6 to 19 are zero padding; the 21st byte, 0x01, is the one read as hidden.
    aliasRecord.resize(20, 0x00);
    aliasRecord.push_back(0x01);
    const std::string file = WriteCapture(
        dir_, {
                  {CaptureDirection::ToSign,
                   Frame("TIME", {0x01, 0x08, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x00})},
                  {CaptureDirection::FromSign, Frame("ALAS", aliasRecord)},
                  {CaptureDirection::ToSign, Frame("MWRD", {0x55, 0x10, 0x00, 0x00, 0xAA, 0xBB, 0xCC})},
              });
    const Rows rows = testsupport::TsharkFields(
        file, {"signframe.time.year", "signframe.time.month", "signframe.time.day", "signframe.time.hour",
               "signframe.time.minute", "signframe.time.second", "signframe.time.weekday",
               "signframe.alias.file_id", "signframe.alias.name", "signframe.alias.hidden",
               "signframe.mwrd.mode", "signframe.mwrd.address", "signframe.mwrd.bytes"});
    // Each row has values only for its own command's fields and empty strings for the rest. The
    // year byte 0x09 shows as 9 while the weekday stays hex, 0x05; MWRD reads mode 0x55, the three
    // bytes 10 00 00 as address 0x100000, and the remaining bytes as aabbcc.
    const Rows expected{
        {"9", "1", "2", "3", "4", "5", "0x05", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "200", "AB", "0x01", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "0x55", "0x100000", "aabbcc"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_NE(Verbose(file).find("Weekday: Friday (0x05)"), std::string::npos);
}

// The protocol view and the dissector read each field of the view's layouts alike:
// the bytes the view puts on a row's line are the value tshark gives that field.
TEST_F(Dissector, FieldsAgreeWithTheProtocolView)
{
    // One frame per view layout number, with the command and the field prefix the dissector uses
    // for that layout.
    struct Case {
        int layout;
        std::string command;
        std::string prefix;
        Bytes data;
    };
    const std::vector<Case> cases{
        {0, "VRAM", "var", {0x03, 0x04, 0x41, 0x42, 0x43, 0x44}},
        {1, "PRAM", "pram_sn", {0x10, 0x01, 0x02, 0x00, 0x05, 0x00, 0x09}},
        {2, "PRAM", "pram_exit", {0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {3, "PRAM", "pram_file", {0x01, 0x00, 0x03, 0x01, 0x2C, 0x01, 0x90, 0x02}},
        {4, "PLAY", "play", {0x5A, 0x01, 0x00, 0x07, 0x01, 0x00, 0x02, 0x00, 0xA0, 0x00, 0xA1}},
        {5, "TCNT", "tcnt", {0x00, 0x02, 0x03, 0x04}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " layout " + std::to_string(c.layout));
        const Bytes frame = *protocol::BenchFrame(protocol::kAllSignsId, c.command, c.data);
        const std::string file = WriteCapture(dir_, {{CaptureDirection::ToSign, frame}});
        // The variable-width data row is as wide as the data after the length byte.
        const std::string view = protocol::ShowFrameLayout(protocol::HexText(frame), c.layout, true,
                                                           static_cast<int>(c.data.size() - 2));
        std::vector<std::string> fields;
        std::vector<std::string> viewValues;
        const std::span<const protocol::LayoutRow> layoutRows = protocol::kFrameLayouts[c.layout];
        std::istringstream lines(view);
        std::string line;
        // Line k of the view holds the bytes of row k and ends with its comment.
        for (std::size_t k = 0; std::getline(lines, line); ++k) {
            // The marker is 11 spaces, //------ and a space, 20 characters in all: the bytes stand
            // before it and the row text after it, and the substring leaves off the line's last
            // character.
            const std::size_t mark = line.find("           //------ ");
            ASSERT_NE(mark, std::string::npos) << line;
            ASSERT_LT(k, layoutRows.size());
            EXPECT_EQ(line.substr(mark + 20, line.size() - mark - 21), layoutRows[k].text);
            // The first kRowsBeforeData rows and the last kRowsAfterData rows hold the frame
            // around the data and are not compared; each remaining row k names the field
            // signframe.<prefix>.<key>.
            if (k < protocol::kRowsBeforeData || k + protocol::kRowsAfterData >= layoutRows.size()) continue;
            fields.push_back("signframe." + c.prefix + "." + std::string(layoutRows[k].key));
            const Bytes bytes = protocol::FrameTextToBytes(line.substr(0, mark));
            // The row's bytes are folded high byte first: 01 2C gives the value 300 and the hex
            // 012C. Decimal rows compare as that number, Hex rows as 0x plus the digits, and the
            // rest as bare digits.
            unsigned long value = 0;
            std::string hex;
            for (std::uint8_t b : bytes) {
                value = value << 8 | b;
                hex += protocol::HexText(Bytes{b}).substr(0, 2);
            }
            if (layoutRows[k].show == protocol::FieldShow::Decimal)
                viewValues.push_back(std::to_string(value));
            else if (layoutRows[k].show == protocol::FieldShow::Hex)
                viewValues.push_back("0x" + hex);
            else
                viewValues.push_back(hex);
        }
        ASSERT_FALSE(fields.empty());
        const Rows rows = testsupport::TsharkFields(file, fields);
        // The file holds one packet, so tshark gives exactly one row.
        ASSERT_EQ(rows.size(), 1u);
        std::vector<std::string> tshark = rows[0];
        // Both sides are upper-cased so only the digits are compared, not their case; tshark
        // prints lowercase hex, as the 0xfefe in other tests shows.
        for (std::string& value : tshark)
            for (char& ch : value) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (std::string& value : viewValues)
            for (char& ch : value) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(tshark, viewValues);
    }
}

namespace {

// Appends the low size bytes of value, lowest first: PutLittle(out, 0xA1B2C3D4, 4) appends D4 C3
// B2 A1.
void PutLittle(Bytes& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// Appends the low size bytes of value, highest first: PutBig(out, 0x0800, 2) appends 08 00.
void PutBig(Bytes& out, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// A classic pcap of one TCP connection between 127.0.0.1 (the host) and 127.0.0.2
// (the sign) on Ethernet, written segment by segment.
class TcpCapture {
public:
    // Writes the classic pcap file header (magic, version 2.4, zero time zone and accuracy,
    // snapshot length 65535, Ethernet link type), then a three-way handshake of SYN, SYN-ACK and
    // ACK, so tshark sees the connection from its start.
    explicit TcpCapture(std::uint16_t signPort) : signPort_(signPort)
    {
        PutLittle(file_, 0xA1B2C3D4, 4);
        PutLittle(file_, 2, 2);
        PutLittle(file_, 4, 2);
        PutLittle(file_, 0, 4);
        PutLittle(file_, 0, 4);
        PutLittle(file_, 65535, 4);
        PutLittle(file_, 1, 4);  // Ethernet
        Segment(true, 0x02, {});
        Segment(false, 0x12, {});
        Segment(true, 0x10, {});
    }
    // Each data segment carries PSH and ACK (0x18).
    void Send(bool fromHost, const Bytes& payload) { Segment(fromHost, 0x18, payload); }
    void Save(const std::string& path) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file_.data()), static_cast<std::streamsize>(file_.size()));
    }

private:
    // Builds one Ethernet, IPv4 and TCP packet and appends it with its pcap record header. seq is
    // the sending side's counter and is advanced here, while ack is the other side's counter as it
    // stands, so segments must be added in the order they are to appear.
    void Segment(bool fromHost, std::uint8_t flags, const Bytes& payload)
    {
        std::uint32_t& seq = fromHost ? hostSeq_ : signSeq_;
        const std::uint32_t ack = fromHost ? signSeq_ : hostSeq_;
        // Twelve zero bytes fill both MAC addresses, followed by EtherType 0x0800 for IPv4.
        Bytes packet(12, 0x00);
        PutBig(packet, 0x0800, 2);
        const std::size_t ip = packet.size();
        PutBig(packet, 0x4500, 2);
        // The total length counts a 20-byte IP header and a 20-byte TCP header: a 14-byte payload
        // gives 54.
        PutBig(packet, static_cast<std::uint32_t>(40 + payload.size()), 2);
        PutBig(packet, 1, 2);
        PutBig(packet, 0, 2);
        PutBig(packet, 0x4006, 2);  // TTL 64, TCP
        PutBig(packet, 0, 2);
        PutBig(packet, fromHost ? 0x7F000001 : 0x7F000002, 4);
        PutBig(packet, fromHost ? 0x7F000002 : 0x7F000001, 4);
        std::uint32_t sum = 0;
        // The IP header checksum: the ten 16-bit words of the header are summed with the checksum
        // field still zero, the carries are folded back in, and the result is complemented.
        for (std::size_t i = ip; i < ip + 20; i += 2) sum += packet[i] << 8 | packet[i + 1];
        while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
        packet[ip + 10] = static_cast<std::uint8_t>(~sum >> 8);
        packet[ip + 11] = static_cast<std::uint8_t>(~sum & 0xFF);
        PutBig(packet, fromHost ? kHostPort : signPort_, 2);
        PutBig(packet, fromHost ? signPort_ : kHostPort, 2);
        PutBig(packet, seq, 4);
        // A pure SYN carries no acknowledgement number.
        PutBig(packet, flags == 0x02 ? 0 : ack, 4);
        // Data offset of 5 words: a 20-byte TCP header with no options.
        packet.push_back(0x50);
        packet.push_back(flags);
        PutBig(packet, 65535, 2);
        PutBig(packet, 0, 4);  // no checksum: tshark does not check it
        packet.insert(packet.end(), payload.begin(), payload.end());
        // The sequence number advances by the payload, plus one for SYN and SYN-ACK since both
        // have the SYN bit: the host's 1000 becomes 1001 after its SYN.
        seq += static_cast<std::uint32_t>(payload.size()) + ((flags & 0x02) ? 1 : 0);

        // Each record is 1000 microseconds after the one before it, all within second
        // 1'700'000'000; the captured and original lengths are equal.
        micros_ += 1000;
        PutLittle(file_, 1'700'000'000, 4);
        PutLittle(file_, micros_, 4);
        PutLittle(file_, static_cast<std::uint32_t>(packet.size()), 4);
        PutLittle(file_, static_cast<std::uint32_t>(packet.size()), 4);
        file_.insert(file_.end(), packet.begin(), packet.end());
    }

    static constexpr std::uint16_t kHostPort = 40000;
    std::uint16_t signPort_;
    std::uint32_t hostSeq_ = 1000;
    std::uint32_t signSeq_ = 5000;
    std::uint32_t micros_ = 0;
    Bytes file_;
};

}  // namespace

// Frames split across segments are put together, several frames in one segment are
// each read, on the sign's port and, by the heuristic, on any other.
TEST_F(Dissector, TcpFramesReassembledAndSeveralInOneSegment)
{
    for (const std::uint16_t port : {2015, 4567}) {
        SCOPED_TRACE(port);
        TcpCapture capture(port);
        const Bytes request = Frame("ALAS", {0x10, 0x55, 0x00, 0x7E});
        // The request is cut after 3 and after 9 bytes, so tshark must wait for the third segment
        // before it can read the frame.
        capture.Send(true, Bytes(request.begin(), request.begin() + 3));
        capture.Send(true, Bytes(request.begin() + 3, request.begin() + 9));
        capture.Send(true, Bytes(request.begin() + 9, request.end()));
        Bytes aliasRecord{0x00, 0x00, 0xC8, 0x00, 0x41, 0x42};
        aliasRecord.resize(21, 0x00);
        Bytes replies = Frame("ALAS", aliasRecord);
        const Bytes second = Frame("NONE", {0x00}, 0x1234);
        replies.insert(replies.end(), second.begin(), second.end());
        // Both replies travel in one segment.
        capture.Send(false, replies);
        const std::string path = dir_.File("tcp" + std::to_string(port) + ".pcap");
        capture.Save(path);

        const Rows rows = testsupport::TsharkFields(
            path, {"signframe.command", "signframe.direction", "signframe.status", "signframe.check_ok",
                   "signframe.response_to", "signframe.alas.start_id", "signframe.alias.file_id"});
        // Frames 1 to 3 are the handshake and frames 4 and 5 the incomplete request pieces, all
        // with no fields; frame 6 completes the request. Frame 7 holds two frames, so its fields
        // list two comma-separated values; only the ALAS reply names frame 6 as the request it
        // answers, and the NONE reply's wrong check gives check_ok 0.
        const Rows expected{
            {"", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"ALAS", "request", "", "1", "", "126", ""},
            {"ALAS,NONE", "reply,reply", "0x00,0x00", "1,0", "6", "", "200"},
        };
        EXPECT_EQ(rows, expected);
        // Read twice, the request names its reply too.
        const Rows twice = testsupport::TsharkFields(path, {"signframe.response_in", "signframe.response_to"},
                                                     nullptr, true);
        ASSERT_EQ(twice.size(), 7u);
        EXPECT_EQ(twice[5], (std::vector<std::string>{"7", ""}));
        EXPECT_EQ(twice[6], (std::vector<std::string>{"", "6"}));
    }
}
