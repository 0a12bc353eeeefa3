/*
 * Tests the sign-link pieces beneath the command layer: forming sign addresses and baud codes,
 * reading profiles with ProfileSnapshot, accepting and delimiting replies, parsing data text,
 * building parameter keys and converting values. RunFrameLoop is driven by ScriptedLink, which
 * answers from a fixed script so no socket is needed. Its results land in the return file through
 * ReturnFileWriter, whose writes are counted with /proc/self/io and checked page by page so that
 * records never straddle a 4096-byte boundary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/frame_input.h"
#include "library/link_settings.h"
#include "library/param_value.h"
#include "library/profile_snapshot.h"
#include "library/reply_check.h"
#include "library/result_codes.h"
#include "library/return_file.h"
#include "library/send_engine.h"
#include "platform/profile.h"
#include "tests/library/library_folder.h"
#include "tests/support/profile_sample.h"
#include "tests/support/temp_dir.h"

namespace librarytest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// SignAddress appends the id's high and low byte to the head: 258 is 0x0102, giving .1.2, and
// 65535 gives .255.255. Id 65278 returns the broadcast text as given, whatever the head is.
TEST(LibraryAddress, SignAddressesAreFormedNotContacted)
{
    struct Case {
        long long id;
        std::string broadcast;
        std::string head;
        std::string address;
    };
    for (const Case& c :
         {Case{65278, "192.168.1.250", "192.168", "192.168.1.250"},
          Case{1, "192.168.1.250", "192.168", "192.168.0.1"},
          Case{258, "192.168.1.250", "192.168", "192.168.1.2"}, Case{258, "x", "127.0", "127.0.1.2"},
          Case{65278, "127.0.0.9", "127.0", "127.0.0.9"}, Case{65535, "x", "10.1", "10.1.255.255"},
          Case{0, "x", "192.168", "192.168.0.0"}}) {
        EXPECT_EQ(signlink::SignAddress(c.id, c.broadcast, c.head), c.address) << c.id;
    }
}

// Each listed rate maps to its own code; any other rate, including 14400, 0 and negative rates,
// gives 12, the code that 9600 has.
TEST(LibraryAddress, BaudCodes)
{
    const std::vector<std::pair<long long, int>> table = {
        {4800, 10},   {9600, 12},   {19200, 13},  {38400, 14}, {57600, 15}, {115200, 16},
        {230400, 17}, {460800, 18}, {921600, 19}, {14400, 12}, {0, 12},     {-9600, 12}};
    for (const auto& [rate, code] : table) EXPECT_EQ(signlink::BaudCodeForRate(rate), code) << rate;
}

// Each part is cut to its low byte: 300 is 0x12C, which gives 44; -1 gives 255; 256 gives 0.
TEST(LibraryAddress, DottedTextUsesTheLowByteOfEachNumber)
{
    EXPECT_EQ(signlink::DottedFromParts({300, 1, 2, 3}), "44.1.2.3");
    EXPECT_EQ(signlink::DottedFromParts({-1, 0, 256, 127}), "255.0.0.127");
}

TEST(LibraryProfile, ReadsValuesByTheLibrarysRules)
{
    const signlink::ProfileSnapshot snapshot(testsupport::kProfileSample);
    struct Case {
        const char* section;
        const char* key;
        const char* text;  // nullptr: absent
        long long number;  // -1: absent or not a number
    };
    const Case cases[] = {
        {"PORT", "baud", "9600", 9600},  // names without regard to case; first section wins
        {"Port", "Hex", "0x1F", -1},     // decimal only
        {"Port", "HexUpper", "0XfF", -1},
        {"Port", "Negative", "-12", -12},
        {"Port", "Word", "fast", -1},
        {"Port", "Partly", "12ab", -1},
        {"Port", "Spaced", "7", 7},
        {"Port", "Empty", "", -1},
        {"Argv", "Quoted", "192.168.1.250", -1},
        {"Argv", "At", nullptr, -1},
        {"Argv", "QuotedAt", nullptr, -1},
        {"Argv", "Inner", "a \"b\" c", -1},
        {"Argv", "Missing", nullptr, -1},
        {"Nowhere", "Baud", nullptr, -1},
        {"", "Orphan", nullptr, -1},  // keys before any section belong to none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Text and Int are both checked for every row; -1 in the table stands for a key that is
        // absent as well as for one that is not decimal.
        const auto text = snapshot.Text(c.section, c.key);
        EXPECT_EQ(text.has_value(), c.text != nullptr);
        if (text && c.text) {
            EXPECT_EQ(*text, c.text);
        }
        EXPECT_EQ(snapshot.Int(c.section, c.key).value_or(-1), c.number);
    }
}

TEST(LibraryProfile, ReadsWhatTheSettingsWriterWrote)
{
    testsupport::TempDir dir;
    // Loading a missing file gives a snapshot in which every lookup is absent.
    EXPECT_FALSE(signlink::ProfileSnapshot::Load(dir.File("absent.cfg")).Text("A", "B"));
    platform::Profile profile(dir.File("setup.cfg"));
    ASSERT_TRUE(profile.Write("Setup", "CommuPort", "TCP"));
    ASSERT_TRUE(profile.Write("Argv", "COM", "3"));
    ASSERT_TRUE(profile.Write("setup", "Extra", "1"));
    // A value written with platform::Profile reads back even when the section and key are spelled
    // in another case.
    EXPECT_EQ(signlink::ProfileSnapshot::Load(profile.Path()).Int("ARGV", "com").value_or(0), 3);
}

// Wraps a body as a reply, with 7E 01 in front and 7E 00 behind.
Bytes Framed(Bytes body)
{
    body.insert(body.begin(), {0x7E, 0x01});
    body.push_back(0x7E);
    body.push_back(0x00);
    return body;
}

// The check is the body's byte sum plus 0x5AA5, as the escape test computes: 0x0330 + 0x5AA5 =
// 0x5DD5, and an empty body gives 5A A5. An FF in either check byte passes that byte alone, so FF
// D4 fails on its low byte. The codes are 0 for accepted, -5 for nothing, -6 for a wrong check and
// -7 for bad framing: a second byte above 0x0F, a missing 00, a leading byte or a body too short.
TEST(LibraryReply, AcceptanceTable)
{
    // FE FE 00 04 4E 4F 4E 45 sums to 0x0330: the check is 5D D5.
    const Bytes body{0xFE, 0xFE, 0x00, 0x04, 0x4E, 0x4F, 0x4E, 0x45};
    auto with = [&](std::uint8_t high, std::uint8_t low) {
        Bytes b = body;
        b.push_back(high);
        b.push_back(low);
        return Framed(b);
    };
    struct Case {
        std::string name;
        Bytes raw;
        int code;
    };
    const std::vector<Case> cases = {
        {"good", with(0x5D, 0xD5), 0},
        {"FF FF passes", with(0xFF, 0xFF), 0},
        {"FF high, right low", with(0xFF, 0xD5), 0},
        {"right high, FF low", with(0x5D, 0xFF), 0},
        {"FF high, wrong low", with(0xFF, 0xD4), -6},
        {"wrong high", with(0x5C, 0xD5), -6},
        {"nothing", {}, -5},
        {"second byte 10",
         [&] {
             Bytes r = with(0x5D, 0xD5);
             r[1] = 0x10;
             return r;
         }(),
         -7},
        {"second byte 0F",
         [&] {
             Bytes r = with(0x5D, 0xD5);
             r[1] = 0x0F;
             return r;
         }(),
         0},
        {"no end marker",
         [&] {
             Bytes r = with(0x5D, 0xD5);
             r.pop_back();
             return r;
         }(),
         -7},
        {"prefix",
         [&] {
             Bytes r = with(0x5D, 0xD5);
             r.insert(r.begin(), 0x00);
             return r;
         }(),
         -7},
        {"7E 00 alone", {0x7E, 0x00}, -7},
        {"7E 01 7E 00", {0x7E, 0x01, 0x7E, 0x00}, -7},
        {"one byte inside", {0x7E, 0x01, 0x41, 0x7E, 0x00}, -7},
        {"check only", Framed({0x5A, 0xA5}), 0},
        {"single 7E", {0x7E}, -7},
    };
    for (const Case& c : cases) EXPECT_EQ(signlink::AcceptReply(c.raw).code, c.code) << c.name;
}

// A reception is whole when it starts with 7E, has a second byte of at most 0x0F and ends with 7E
// 00. 7E 00 on its own counts as whole here, though AcceptReply refuses it.
TEST(LibraryReply, WhereANetworkReceptionEnds)
{
    struct Case {
        Bytes raw;
        bool whole;
    };
    for (const Case& c :
         {Case{{}, false}, Case{{0x7E}, false}, Case{{0x7E, 0x00}, true}, Case{{0x7E, 0x01, 0x7E}, false},
          Case{{0x7E, 0x01, 0x7E, 0x00}, true}, Case{{0x7E, 0x0F, 0x41, 0x7E, 0x00}, true},
          Case{{0x7E, 0x10, 0x41, 0x7E, 0x00}, false}, Case{{0x00, 0x7E, 0x00}, false},
          Case{{0x7E, 0x01, 0x41, 0x7E, 0x01}, false}}) {
        EXPECT_EQ(signlink::IsCompleteReply(c.raw), c.whole) << Hex(c.raw);
    }
}

TEST(LibraryReply, EscapesAreUndoneBeforeTheCheck)
{
    // Data 7E and 7D: body FE FE 00 06 4E 4F 4E 45 7E 7D.
    Bytes body{0xFE, 0xFE, 0x00, 0x06, 0x4E, 0x4F, 0x4E, 0x45, 0x7E, 0x7D};
    // The check is taken over the unescaped body, so it adds 7E and 7D themselves, not the escape
    // pairs.
    unsigned sum = 0x5AA5;
    for (auto b : body) sum += b;
    // In the escaped form, 7D 02 stands for 7E and 7D 01 stands for 7D.
    Bytes escaped{0xFE,
                  0xFE,
                  0x00,
                  0x06,
                  0x4E,
                  0x4F,
                  0x4E,
                  0x45,
                  0x7D,
                  0x02,
                  0x7D,
                  0x01,
                  static_cast<std::uint8_t>((sum >> 8) & 0xFF),
                  static_cast<std::uint8_t>(sum & 0xFF)};
    const auto verdict = signlink::AcceptReply(Framed(escaped));
    ASSERT_EQ(verdict.code, 0);
    // stored is the unescaped body without its two check bytes.
    EXPECT_EQ(verdict.stored, body);
    // 7D followed by anything but 01 is 7E.
    escaped[9] = 0x05;
    EXPECT_EQ(signlink::AcceptReply(Framed(escaped)).code, 0);
    // A 7D just before the end marker reads no further: 41 7E is a check field, and wrong.
    EXPECT_EQ(signlink::AcceptReply(Framed({0x41, 0x7D})).code, -6);
    // ... also when its check would hold with that 7D read as 7E (FE FE 00 01 DA sums to 0x..7E).
    EXPECT_EQ(
        signlink::AcceptReply(Bytes{0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x01, 0xDA, 0xFF, 0x7D, 0x7E, 0x00}).code,
        -6);
}

// Hex digits are read in pairs, and blanks, CR and LF separate groups. A blank closes an odd group
// as one byte (123 followed by a blank gives 12 03), while a lone digit at the end of the text is
// dropped (1 2 3 gives 01 02). Reading stops at max bytes, so text after that, even !!, is not
// checked. A G or a comma before the limit gives nullopt.
TEST(LibraryFrameInput, DataTextTable)
{
    struct Case {
        std::string text;
        std::size_t max;
        std::optional<Bytes> bytes;
    };
    const std::vector<Case> cases = {
        {"01 02 03", 10, Bytes{1, 2, 3}},
        {"1 2 3", 10, Bytes{1, 2}},
        {"123", 10, Bytes{0x12}},
        {"123 ", 10, Bytes{0x12, 0x03}},
        {"ab\r\nCD", 10, Bytes{0xAB, 0xCD}},
        {"41 42 43", 2, Bytes{0x41, 0x42}},
        {"41 42 !!", 2, Bytes{0x41, 0x42}},
        {"41 G2", 10, std::nullopt},
        {"41 2G", 10, std::nullopt},
        {"41,42", 10, std::nullopt},
        {"", 10, Bytes{}},
    };
    for (const Case& c : cases) EXPECT_EQ(signlink::DataTextToBytes(c.text, c.max), c.bytes) << c.text;
}

TEST(LibraryParams, KeyPrefixes)
{
    // A frame key is P followed by '0' + n / 16 and '0' + n % 16: 10 gives P0:, and 31 gives P1
    // followed by '0' + 15, which is ?. The CmdSet key is plain two-digit decimal.
    EXPECT_EQ(signlink::FrameParamPrefix(1), "P01");
    EXPECT_EQ(signlink::FrameParamPrefix(10), "P0:");
    EXPECT_EQ(signlink::FrameParamPrefix(15), "P0?");
    EXPECT_EQ(signlink::FrameParamPrefix(16), "P10");
    EXPECT_EQ(signlink::FrameParamPrefix(31), "P1?");
    EXPECT_EQ(signlink::SetParamPrefix(10), "P10");
    EXPECT_EQ(signlink::SetParamPrefix(99), "P99");
}

TEST(LibraryParams, ValueConversions)
{
    // LeftAlignedBytes pads behind (1 in 3 bytes gives 01 00 00), RightAlignedBytes reads 1 23 as
    // 01 23, and blanks are skipped. Empty text gives one zero byte, and both cap their output at
    // 1024 bytes. For 0xFF the digit value is (255 - 87) & 15 = 8.
    EXPECT_EQ(signlink::LeftAlignedBytes("", 0), (Bytes{0x00}));
    EXPECT_EQ(signlink::LeftAlignedBytes("12  34", 0), (Bytes{0x12, 0x34}));
    EXPECT_EQ(signlink::LeftAlignedBytes("1", 3), (Bytes{0x01, 0x00, 0x00}));
    EXPECT_EQ(signlink::LeftAlignedBytes(std::string(3000, 'A'), 0).size(), 1024u);
    EXPECT_EQ(signlink::RightAlignedBytes("", 0), (Bytes{0x00}));
    EXPECT_EQ(signlink::RightAlignedBytes("1 23", 0), (Bytes{0x01, 0x23}));
    EXPECT_EQ(signlink::RightAlignedBytes(std::string(3000, 'A'), 0).size(), 1024u);
    EXPECT_EQ(signlink::DigitValue('f'), 15);
    EXPECT_EQ(signlink::DigitValue('F'), 15);
    EXPECT_EQ(signlink::DigitValue('9'), 9);
    EXPECT_EQ(signlink::DigitValue(0xFF), (0xFF - 87) & 15);
}

// A link that answers each exchange from a script: true gives a good reply, false none.
class ScriptedLink : public signlink::FrameLink {
public:
    // exchanges is held by reference, so the count outlives each link and adds up over every link
    // the opener makes.
    ScriptedLink(std::vector<bool> script, std::size_t& exchanges)
        : script_(std::move(script)), exchanges_(exchanges)
    {
    }
    // Each call uses up the next script entry, and once the script runs out every call gets no
    // reply. The good reply ends in FF FF, which passes any check. The return value is 0 either
    // way, so a failure shows only as an empty reply.
    int Exchange(std::span<const std::uint8_t>, std::vector<std::uint8_t>& reply) override
    {
        ++exchanges_;
        reply.clear();
        if (next_ < script_.size() && script_[next_++]) {
            reply = Framed({0x00, 0x01, 0x00, 0x04, 'A', 'C', 'K', '!', 0xFF, 0xFF});
        }
        return 0;
    }

private:
    std::vector<bool> script_;
    std::size_t& exchanges_;
    std::size_t next_ = 0;
};

// With the script true, false, false, false, true, frame 0 succeeds on exchange 1 and frame 1
// fails on exchanges 2 to 4. The run then stops with -5, the code AcceptReply gives for no reply,
// so the fifth entry is never used. The return file keeps frame 0's reply without its check bytes,
// 8 bytes in all.
TEST(LibraryFrameLoop, AFrameThatFailsThreeTimesEndsTheRun)
{
    LibraryFolder folder;
    folder.Write("FrameInput.dat",
                 "[Output]\n0000_LONG=1\n0000_DATA=41\n0001_LONG=1\n0001_DATA=42\n0002_LONG=1\n0002_DATA="
                 "43\nFRAMES=3\n");
    const signlink::FrameInput input = signlink::FrameInput::Load(folder.File("FrameInput.dat"));
    auto record = signlink::ReturnFileWriter::Begin(folder.File("FrameReturn.dat"), 3);
    ASSERT_TRUE(record);
    std::size_t exchanges = 0;
    const signlink::LinkOpener open = [&]() -> std::unique_ptr<signlink::FrameLink> {
        return std::make_unique<ScriptedLink>(std::vector<bool>{true, false, false, false, true}, exchanges);
    };
    EXPECT_EQ(signlink::RunFrameLoop(input, *record, {}, 1, open, -4), -5);
    EXPECT_EQ(exchanges, 4u) << "frame 2 is not sent";
    EXPECT_EQ(folder.ReturnKeys(),
              (std::vector<std::string>{"ErrorNo=-5", "EndFlag=1", "Frames=3", "0000_LONG=8",
                                        "0000_DATA=00 01 00 04 41 43 4B 21", "FramesSending=2",
                                        "FramesSuccess=1"}));
}

// Write calls this process has made so far, where the system counts them.
std::optional<long long> WriteCalls()
{
    // /proc/self/io lists key and number pairs, and syscw: is the count of write calls. If the
    // file or that key is missing, the result is nullopt.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return std::nullopt;
}

// Write calls of a run of `frames` good frames over a scripted link (no socket).
std::optional<long long> WritesOfARun(int frames)
{
    LibraryFolder folder;
    std::string input = "[Output]\n";
    // Each frame is the single byte 41, keyed by FrameNumber in the form 0000_LONG.
    for (int k = 0; k < frames; ++k)
        input += signlink::FrameNumber(k) + "_LONG=1\n" + signlink::FrameNumber(k) + "_DATA=41\n";
    folder.Write("FrameInput.dat", input + "FRAMES=" + std::to_string(frames) + "\n");
    const signlink::FrameInput frameInput = signlink::FrameInput::Load(folder.File("FrameInput.dat"));
    auto record = signlink::ReturnFileWriter::Begin(folder.File("FrameReturn.dat"), frames);
    if (!record) return std::nullopt;
    std::size_t exchanges = 0;
    const signlink::LinkOpener open = [&]() -> std::unique_ptr<signlink::FrameLink> {
        return std::make_unique<ScriptedLink>(std::vector<bool>(static_cast<std::size_t>(frames), true),
                                              exchanges);
    };
    // Only the calls RunFrameLoop makes fall between the two readings, because the input and the
    // record are prepared before the first one.
    const auto before = WriteCalls();
    if (signlink::RunFrameLoop(frameInput, *record, {}, 1, open, -4) != 0) return std::nullopt;
    const auto after = WriteCalls();
    if (!before || !after) return std::nullopt;
    return *after - *before;
}

TEST(LibraryFrameLoop, EachFrameCostsOneWriteOfTheResultFile)
{
    if (!WriteCalls()) GTEST_SKIP() << "the system does not count write calls (/proc/self/io)";
    // A first run pays the process's one-time writes (a sanitizer's runtime among them).
    ASSERT_TRUE(WritesOfARun(10));
    // Subtracting the 10-frame run from the 60-frame run cancels the writes every run makes, which
    // leaves the cost of 50 frames.
    const auto few = WritesOfARun(10);
    const auto many = WritesOfARun(60);
    ASSERT_TRUE(few && many);
    // One write a frame, and three where a record moves on to the next page.
    EXPECT_GE(*many - *few, 50) << "writes for 50 frames more";
    EXPECT_LE(*many - *few, 56) << "writes for 50 frames more";
}

// A kill cuts a write only at a page boundary: the counters and each record stay
// within a page, the file stays whole lines with each key once.
TEST(LibraryReturnFile, RecordsMoveOnToTheNextPageWhole)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("FrameReturn.dat");
    // Begin is told to expect 300 frames, and each reply is 37 bytes, so the file grows across
    // several 4096-byte pages.
    auto writer = signlink::ReturnFileWriter::Begin(path, 300);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->SetSending(1));
    const Bytes reply(37, 0x41);
    for (int k = 0; k < 300; ++k) {
        // The third argument is the frame now being sent, k + 2 capped at 300.
        ASSERT_TRUE(writer->StoreReply(k, reply, std::min(k + 2, 300)));
        const std::string text = testsupport::ReadTextFile(path);
        const std::size_t counters = text.find("FramesSending=");
        ASSERT_NE(counters, std::string::npos);
        EXPECT_EQ(text.find("FramesSending=", counters + 1), std::string::npos) << k;
        // Both the counters line and the newest record must lie in the same 4096-byte page as the
        // last byte of the file.
        EXPECT_EQ(counters / 4096, (text.size() - 1) / 4096) << "counters across a page, frame " << k;
        const std::string number = signlink::FrameNumber(k);
        const std::size_t record = text.find(number + "_LONG=");
        ASSERT_NE(record, std::string::npos);
        EXPECT_EQ(record / 4096, (text.size() - 1) / 4096) << "record across a page, frame " << k;
        EXPECT_EQ(text.back(), '\n');
    }
    const auto file = signlink::ProfileSnapshot::Load(path);
    EXPECT_EQ(file.Int("Output", "FramesSuccess"), 300);
    EXPECT_EQ(file.Int("Output", "FramesSending"), 300);
    for (int k = 0; k < 300; ++k) EXPECT_EQ(file.Int("Output", signlink::FrameNumber(k) + "_LONG"), 37) << k;
    // A file of over 3 pages shows that the checks above ran at real page boundaries.
    EXPECT_GT(testsupport::ReadTextFile(path).size(), 3u * 4096) << "the records crossed pages";
}

TEST(LibraryReturnFile, EveryStepLeavesAValidFileWithEachKeyOnce)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("FrameReturn.dat");
    testsupport::WriteTextFile(path, "[Other]\nkeep=1\n[Output]\nold=1\n");
    // Begin drops the old [Output] keys, keeps other sections and writes Frames. FramesSending and
    // FramesSuccess appear only once they have been set.
    auto writer = signlink::ReturnFileWriter::Begin(path, 3);
    ASSERT_TRUE(writer);
    // Every lookup reloads the file, so each step is checked as a fresh parse.
    auto value = [&](const std::string& key) {
        return signlink::ProfileSnapshot::Load(path).Text("Output", key).value_or("absent");
    };
    EXPECT_EQ(value("Frames"), "3");
    EXPECT_EQ(value("old"), "absent");
    ASSERT_TRUE(writer->SetSending(1));
    EXPECT_EQ(value("FramesSending"), "1");
    EXPECT_EQ(value("FramesSuccess"), "absent");
    for (int k = 0; k < 3; ++k) {
        const int next = std::min(k + 2, 3);
        ASSERT_TRUE(writer->StoreReply(k, Bytes{static_cast<std::uint8_t>(0x7E + k)}, next));
        EXPECT_EQ(value("FramesSuccess"), std::to_string(k + 1));
        EXPECT_EQ(value("FramesSending"), std::to_string(next));
        EXPECT_EQ(value(signlink::FrameNumber(k) + "_LONG"), "1");
    }
    ASSERT_TRUE(writer->SetErrorNo(-11));
    ASSERT_TRUE(writer->SetEndFlag(1));
    const std::string text = testsupport::ReadTextFile(path);
    // The final order is ErrorNo, EndFlag, Frames, the records, then the two counters. ErrorNo,
    // EndFlag and both counters have their values padded with blanks to 11 characters, and reply
    // bytes such as 7E are stored as plain hex.
    EXPECT_EQ(text,
              "[Other]\nkeep=1\n[Output]\nErrorNo=-11        \nEndFlag=1          \nFrames=3\n"
              "0000_LONG=1\n0000_DATA=7E \n0001_LONG=1\n0001_DATA=7F \n0002_LONG=1\n0002_DATA=80 \n"
              "FramesSending=3          \nFramesSuccess=3          \n");
}

}  // namespace
}  // namespace librarytest
