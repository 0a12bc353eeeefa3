/*
 * Drives the sign tools of the page against a simulated sign in a child process, running every
 * test twice: the parameter true links over a pty, false over TCP. The tests cover sending fonts
 * through _temp page by page, reading the list and names back, erasing, and cancelling mid-job.
 * They also cover a short reply, a sign id that is not a number, a missing folder and a rejected
 * list. Flash reads raw memory back with MRED frames, so a download is checked byte for byte
 * against the files.
 */
#include <gtest/gtest.h>

#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/content/variable_frames.h"
#include "tests/fonts/page_fixture.h"
#include "tests/support/sim_process.h"

// The sign's font memory through the page, against signsim over its pty and over
// loopback TCP.
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The boolean test parameter chooses the link: true for a pty, false for TCP.
class FontSignPageTest : public fontstest::FontPageFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Each test calls Start first. It starts the simulator with any extra arguments, such as fault
    // options, then points the host at the simulator's pty, passing 300, or at its TCP host and
    // port.
    void Start(std::vector<std::string> extraArgs = {})
    {
        testsupport::SimProcess::Options o;
        o.tcp = !GetParam();
        if (GetParam()) o.ptyLink = home.File("sign.pty");
        o.extraArgs = std::move(extraArgs);
        sim = std::make_unique<testsupport::SimProcess>(o);
        if (GetParam()) {
            host.UseSerial(sim->PtyPath(), 300);
        } else {
            host.UseTcp(sim->TcpHost(), sim->TcpPort());
        }
    }

    // Two fonts and a text file, addressed from 0x00100000, every file chosen.
    void PrepareTwoFonts()
    {
        // a.bin is 5000 bytes, so its automatic address 0x00100000 is followed by two 4096-byte
        // blocks. That puts b.bin at 0x00100000 + 0x2000 = 0x00102000. readme.txt becomes an @File
        // row that the download skips. Option 1 is "Send All Files".
        MakeFont("a.bin", {.id = 0x0200, .name = "ARIAL", .size = 5000});
        MakeFont("b.bin", {.id = 0x0201, .name = "HZK16", .width = 16, .height = 16, .size = 300});
        fontstest::WriteFile(FontFile("readme.txt"), {'x'});
        OpenFolder("a.bin");
        Click("Button2");
        Find<QRadioButton>("RGWriteFontOption_1").click();
    }

    // What the sign's flash holds, read back with MRED in pieces.
    std::vector<std::uint8_t> Flash(std::uint32_t address, std::size_t count)
    {
        // Reads at most 200 bytes per frame at rising addresses. It stops early when the send
        // fails or byte 10 of the reply is not zero, and then returns fewer bytes than asked, so
        // the comparison fails. Data starts at byte 14 of each reply.
        std::vector<std::uint8_t> bytes;
        while (bytes.size() < count) {
            content::MredOptions read;
            read.address = address + static_cast<std::uint32_t>(bytes.size());
            read.count = static_cast<int>(std::min<std::size_t>(200, count - bytes.size()));
            const int result = host.SendFrame(content::BuildMredFrame(read).bytes);
            if (result <= 0 || host.Reply().bytes[10] != 0) break;
            bytes.insert(bytes.end(), host.Reply().bytes.begin() + 14,
                         host.Reply().bytes.begin() + 14 + read.count);
        }
        return bytes;
    }

    // Owned here, so the simulator process lives as long as the test's fixture.
    std::unique_ptr<testsupport::SimProcess> sim;
};

TEST_P(FontSignPageTest, WritesTwoFontsAndReadsTheListAndNamesBack)
{
    Start();
    PrepareTwoFonts();
    // Two files already in _temp: _old.bin is deleted, while x00000000.bin does not match the
    // download name scheme and is left with a PASS line.
    fs::create_directory(home.File("_temp"));
    fontstest::WriteFile(home.File("_temp/_old.bin"), {'o'});
    fontstest::WriteFile(home.File("_temp/x00000000.bin"), {'F', 'T'});  // not made by this download
    Click("suiButton21");

    EXPECT_EQ(host.boxes,
              (Strings{"Sure to download font? \n  It will take maybe 10 seconds to 10 minutes to "
                       "download font?"}));
    EXPECT_EQ(
        Lines("FILE"),
        (Strings{"[FILE]: Erase dire _temp/", "[FILE]: Delete _temp/_old.bin", "[FILE]: Start copy _temp/",
                 "[FILE]: Copy a.bin to _temp/_00100000.bin", "[FILE]: Copy b.bin to _temp/_00102000.bin"}));
    EXPECT_EQ(Lines("PASS"), (Strings{"[PASS]: FT not found, can't copy @File to _temp/",
                                      "[PASS]: Not made by this download, skip _temp/x00000000.bin"}));
    EXPECT_EQ(Lines("00100000"), (Strings{"[00100000]: 5000 Bytes is writing... :00100000"}));
    EXPECT_EQ(Lines("00102000"), (Strings{"[00102000]: 300 Bytes is writing... :00102000"}));
    EXPECT_EQ(Lines("FILE LEN"), (Strings{"[FILE LEN]: 5000", "[FILE LEN]: 300"}));
    // Pages hold 256 bytes. 5000 bytes need 20 pages, the last with 5000 - 19*256 = 136 bytes; 300
    // bytes need 2 pages, the last with 44. send[20] and send[21] are b.bin's two pages.
    EXPECT_EQ(Lines("TIMES"), (Strings{"[TIMES]: 20", "[TIMES]: 2"}));
    const Strings send = Lines("SEND");
    ASSERT_GE(send.size(), 22u);
    EXPECT_EQ(send[0], "[SEND]: 1/20: 256");
    EXPECT_EQ(send[19], "[SEND]: 20/20: 136");
    EXPECT_EQ(send[21], "[SEND]: 2/2: 44");
    const Strings mwrd = Lines("MWRD");
    EXPECT_EQ(Strings(mwrd.end() - 2, mwrd.end()),
              (Strings{"[MWRD]: total 2", "[MWRD]: [0,0]: 写了2个BIN码"}));
    // The pages went out with the exchange's own lines off.
    EXPECT_EQ(host.exchanged.size(), 22u);
    for (const bool logged : host.exchangedLogged) EXPECT_FALSE(logged);
    EXPECT_EQ(host.transferTitles, (Strings{"Send Font to LED"}));
    // The progress counts files and pages within the current file.
    EXPECT_EQ(host.progressTexts.front(), "file 1 of 2, page 1 of 20");
    EXPECT_EQ(host.progressTexts.back(), "file 2 of 2, page 2 of 2");

    // The list was read back at the end; the flash holds the files byte for byte.
    EXPECT_EQ(Column("StringGridFont", 1), (Strings{" FT0200", " FT0201"}));
    EXPECT_EQ(Column("StringGridFont", 2), (Strings{"00100000", "00102000"}));
    EXPECT_EQ(Flash(0x00100000, 5000), fontstest::ReadFile(FontFile("a.bin")));
    EXPECT_EQ(Flash(0x00102000, 300), fontstest::ReadFile(FontFile("b.bin")));

    // Reading names fills columns 3 and 4 of the sign grid for both rows.
    Click("sbtnMred");
    EXPECT_EQ(Column("StringGridFont", 3), (Strings{"ARIAL", "HZK16"}));
    EXPECT_EQ(Column("StringGridFont", 4), (Strings{"8192", "4096"}));
    EXPECT_EQ(host.SentFrames().back(), "7E 01 FE FE 00 0A 4D 52 45 44 00 10 20 00 00 20 FF FF 7E 00 ");

    SelectRow("StringGridFont", 1);
    host.boxes.clear();
    // The erase asks first, naming the address. It then marks the row Deleted without reloading,
    // and a fresh list read shows only FT0201 left.
    Click("BtnEraseFont");
    EXPECT_EQ(host.boxes, (Strings{"Sure to delete FONT address: 00100000"}));
    EXPECT_EQ(host.SentFrames().back(), "7E 01 FE FE 00 0A 4D 57 52 44 00 10 00 00 00 00 FF FF 7E 00 ");
    EXPECT_EQ(Cell("StringGridFont", 1, 3), "Deleted");
    Click("BtnReadFontList");
    EXPECT_EQ(Column("StringGridFont", 1), (Strings{" FT0201"}));
    EXPECT_EQ(Column("StringGridFont", 2), (Strings{"00102000"}));
}

TEST_P(FontSignPageTest, ReadingTheNamesIsAJobThatCancelStopsAfterTheRowInFlight)
{
    Start();
    PrepareTwoFonts();
    Click("suiButton21");
    ASSERT_EQ(Column("StringGridFont", 2), (Strings{"00100000", "00102000"}));
    host.transferTitles.clear();
    host.progressTexts.clear();
    const std::size_t sentBefore = host.SentFrames().size();

    // The host cancels after one name read, so exactly one more frame goes out and the second row
    // stays empty.
    host.cancelAfterPages = {1};
    Click("sbtnMred");
    EXPECT_EQ(Column("StringGridFont", 3), (Strings{"ARIAL", ""})) << "the second row is never asked for";
    EXPECT_EQ(host.SentFrames().size(), sentBefore + 1);
    EXPECT_EQ(host.transferTitles, (Strings{"Read Font Names"}));
    EXPECT_EQ(host.progressTexts, (Strings{"row 1 of 2"}));
    EXPECT_EQ(Lines("STOP"), (Strings{"[STOP]: Cancelled after page 1 of 2"}));
}

TEST_P(FontSignPageTest, CurrentFileOnlyAndCancelledDelete)
{
    Start();
    PrepareTwoFonts();
    // Option 0 sends only the chosen row. Row 2 is b.bin, because the rows sort as a.bin, b.bin,
    // readme.txt, and the fresh simulator then lists only FT0201.
    Find<QRadioButton>("RGWriteFontOption_0").click();
    SelectRow("StringGridWriteFont", 2);  // b.bin
    Click("suiButton21");
    EXPECT_EQ(Lines("FILE").back(), "[FILE]: Copy b.bin to _temp/_00102000.bin");
    EXPECT_EQ(Column("StringGridFont", 1), (Strings{" FT0201"}));

    SelectRow("StringGridFont", 1);
    // Answering no to the erase question sends nothing and leaves the row unmarked.
    host.confirmAnswers = {false};
    const std::size_t sent = host.SentFrames().size();
    Click("BtnEraseFont");
    EXPECT_EQ(host.SentFrames().size(), sent);
    EXPECT_EQ(Cell("StringGridFont", 1, 3), "");
}

TEST_P(FontSignPageTest, CancelAfterNPagesStopsAndReadsTheListBack)
{
    Start();
    PrepareTwoFonts();
    host.cancelAfterPages = {21};  // the 20 pages of a.bin, then the first of b.bin
    Click("suiButton21");
    // Exactly the 21 allowed pages went out.
    EXPECT_EQ(host.exchanged.size(), 21u);
    EXPECT_EQ(Lines("STOP"), (Strings{"[STOP]: Cancelled after page 1 of 2"}));
    // Only the "writing" line for b.bin, with no Error line after it.
    EXPECT_TRUE(Lines("00102000").size() == 1u);  // no "Error!"
    EXPECT_TRUE(std::none_of(host.monitorLines.begin(), host.monitorLines.end(), [](const std::string& line) {
        return line.find("total") != std::string::npos;
    }));
    // The header page of b.bin made it but its last page did not: its FT mark is
    // cleared again, so the sign lists only the whole font.
    EXPECT_EQ(Lines("ERASE"), (Strings{"[ERASE]: Unfinished font at 00102000 erased"}));
    EXPECT_EQ(Column("StringGridFont", 1), (Strings{" FT0200"}));
    // The first two bytes at b.bin's address read back as zero after the erase.
    EXPECT_EQ(Flash(0x00102000, 2), (std::vector<std::uint8_t>{0x00, 0x00}));
}

TEST_P(FontSignPageTest, APageAnsweredWithFewerThanFourBytesEndsTheDownload)
{
    // The first page is answered with "7E 01 41" and nothing more.
    Start({"--fault", "flood:1", "--fault-count", "1"});
    PrepareTwoFonts();
    Click("suiButton21");
    // The download stops after that single exchange and logs an Error line for a.bin.
    EXPECT_EQ(host.exchanged.size(), 1u);
    EXPECT_EQ(Lines("00100000"),
              (Strings{"[00100000]: 5000 Bytes is writing... :00100000", "[00100000]: Error!"}));
    // b.bin is never started.
    EXPECT_TRUE(Lines("00102000").empty());
    EXPECT_EQ(host.SentFrames().back(),
              "7E 01 FE FE 00 04 46 4F 4E 54 FF FF 7E 00 ");  // the list is read again
}

TEST_P(FontSignPageTest, ASignIdThatIsNoNumberSendsNothing)
{
    Start();
    PrepareTwoFonts();
    // A sign id that is not a number is refused after the question: one conversion box follows,
    // and no frame goes out.
    host.signIdText = "x1";
    Click("suiButton21");
    EXPECT_EQ(host.boxes.size(), 2u);  // the question, then one conversion box
    EXPECT_TRUE(host.exchanged.empty());
    EXPECT_TRUE(host.SentFrames().empty());
}

TEST_P(FontSignPageTest, NoFontFolderChosen)
{
    // Without an opened folder the download stops with one box, yet _temp is still created.
    Start();
    Click("suiButton21");
    EXPECT_EQ(host.boxes, (Strings{"None files be found"}));
    EXPECT_TRUE(host.SentFrames().empty());
    EXPECT_TRUE(fs::is_directory(home.File("_temp")));
}

TEST_P(FontSignPageTest, ARejectedListLeavesOneEmptyRow)
{
    // The simulator answers with a fault status. The grid is preloaded with two old rows to show
    // that they are cleared, not kept.
    Start({"--fault", "status:05"});
    auto& grid = Find<QTableWidget>("StringGridFont");
    grid.setRowCount(3);
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 5; ++c) grid.setItem(r, c, new QTableWidgetItem("old"));
    Click("BtnReadFontList");
    EXPECT_EQ(Column("StringGridFont", 1), (Strings{""}));
    // A rejected list also leaves the last layout at 0.
    EXPECT_EQ(host.lastLayout, 0);
}

// Suffixes the two instances "Pty" and "Tcp".
INSTANTIATE_TEST_SUITE_P(Links, FontSignPageTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });

}  // namespace
