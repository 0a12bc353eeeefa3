/*
 * Tests the Switch File ID page against a simulated sign that holds three programs stored in
 * SetUp. It covers listing aliases with ALAS requests, cancelling the listing job and deleting a
 * program with DELP. It also covers finding a free id with GETX and switching what runs with PRAM
 * and PLAY tables. The three stores are always the first frames sent, so listing frames start at
 * index 3.
 */
#include "bench/content/switch_file_id_page.h"

#include <QCheckBox>

#include "bench/content/directory_frames.h"
#include "page_fixture.h"
#include "protocol/frame_text.h"

namespace {

using Fixture = contenttest::PageFixture<SwitchFileIdPage>;
class SwitchFileIdPageTest : public Fixture {
protected:
    // Stored out of id order so that the listing's ordering is tested: 200, 10, then 126 as a
    // hidden program (type 1), which the listing marks Hide.
    void SetUp() override
    {
        StoreProgram(200, "Hello", "Hello world");
        StoreProgram(10, "\xC4\xE3\xBA\xC3", "x");  // a GBK name: "你好"
        StoreProgram(126, "Secret", "y", 1);
    }
};

// Header row, then one row per program ordered by file id, with number, alias, id and property
// separated by tabs.
const std::vector<std::string> kListed = {
    "No.\tProgram Name\tFile ID.\tPropety",
    "1\t你好\t10\t",
    "2\tSecret\t126\tHide",
    "3\tHello\t200\t",
};

}  // namespace

TEST_F(SwitchFileIdPageTest, ListsStoredProgramsWithNextIds)
{
    Click("BtnGetAlias");
    EXPECT_EQ(Rows("StringGrid1"), kListed);
    const auto& sent = host.SentFrames();
    ASSERT_EQ(sent.size(), 3u + 4u);  // three stores, three listed, one that found none
    // With CheckBoxVer393 checked, each ALAS request carries a start id one above the last id
    // found: 0, then 0x0B (11), 0x7F (127) and 0xC9 (201). The request from 201 finds nothing and
    // ends the listing.
    EXPECT_EQ(sent[3], "7E 01 FE FE 00 08 41 4C 41 53 10 55 00 00 FF FF 7E 00 ");
    EXPECT_EQ(sent[4], "7E 01 FE FE 00 08 41 4C 41 53 10 55 00 0B FF FF 7E 00 ");
    EXPECT_EQ(sent[5], "7E 01 FE FE 00 08 41 4C 41 53 10 55 00 7F FF FF 7E 00 ");
    EXPECT_EQ(sent[6], "7E 01 FE FE 00 08 41 4C 41 53 10 55 00 C9 FF FF 7E 00 ");
    EXPECT_EQ(host.lastLayout, 0);
}

TEST_F(SwitchFileIdPageTest, ListsStoredProgramsOneAfterAnother)
{
    Find<QCheckBox>("CheckBoxVer393").setChecked(false);
    Click("BtnGetAlias");
    EXPECT_EQ(Rows("StringGrid1"), kListed);
    const auto& sent = host.SentFrames();
    ASSERT_EQ(sent.size(), 7u);
    // Unchecked, the first request is 00 00 and each later one is 10 00, all with FF FF FF FF
    // where a start id would be.
    EXPECT_EQ(sent[3], "7E 01 FE FE 00 08 41 4C 41 53 00 00 FF FF FF FF 7E 00 ");
    for (std::size_t i = 4; i < 7; ++i)
        EXPECT_EQ(sent[i], "7E 01 FE FE 00 08 41 4C 41 53 10 00 FF FF FF FF 7E 00 ");
}

TEST_F(SwitchFileIdPageTest, TheListingIsAJobThatCancelStopsAfterTheRowInFlight)
{
    // Cancel comes after the second page; the row in flight is kept, and no further request is
    // sent.
    host.cancelAfterPages = {2};
    Click("BtnGetAlias");
    EXPECT_EQ(Rows("StringGrid1"), (std::vector<std::string>{kListed[0], kListed[1], kListed[2]}));
    EXPECT_EQ(host.SentFrames().size(), 3u + 2u) << "nothing is asked after the cancelled row";
    EXPECT_EQ(host.transferTitles, std::vector<std::string>{"Get Program Aliases"});
    EXPECT_EQ(host.progressTexts, (std::vector<std::string>{"program 1", "program 2"}));
    ASSERT_GE(host.monitorLines.size(), 2u);
    // The stop line is second to last; 1024 matches the number of file ids.
    EXPECT_EQ(host.monitorLines[host.monitorLines.size() - 2], "[STOP]: Cancelled after page 2 of 1024");
}

TEST_F(SwitchFileIdPageTest, AnEmptySignLeavesOneEmptyRowAndANewListingStartsAfresh)
{
    Click("BtnGetAlias");
    ASSERT_EQ(Rows("StringGrid1").size(), 4u);
    // DALL is sent straight to the sign, not through the page; the next listing must replace the
    // old rows rather than keep them.
    host.SendFrame(protocol::FrameTextToBytes(content::kDallFrameText));
    Click("BtnGetAlias");
    EXPECT_EQ(Rows("StringGrid1"), (std::vector<std::string>{kListed[0], "\t\t\t"}));
}

TEST_F(SwitchFileIdPageTest, SelectingARowChoosesItsFileIdAndDelpDeletesIt)
{
    Click("BtnGetAlias");
    auto& grid = Find<QTableWidget>("StringGrid1");
    grid.setCurrentCell(2, 0);
    // setCurrentCell emits no cellClicked, so the signal is raised by hand to run the page's
    // handler.
    emit grid.cellClicked(2, 0);
    EXPECT_EQ(Find<QComboBox>("CBStartProgram").currentText(), "126");
    EXPECT_EQ(Find<QComboBox>("CBEndProgram").currentText(), "126");

    Click("BtnDelePgm");
    // File id 126 is 0x7E, so it is sent as 7D 02; Edit1, Edit2 and CheckHide then show the
    // program that was deleted.
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 08 44 45 4C 50 00 00 00 7D 02 FF FF 7E 00 ");
    EXPECT_EQ(Text("Edit1"), "Secret");
    EXPECT_EQ(Text("Edit2"), "126");
    EXPECT_TRUE(Find<QCheckBox>("CheckHide").isChecked());

    Click("BtnDelePgm");  // nothing left at 126
    EXPECT_EQ(Text("Edit1"), "None");
    EXPECT_EQ(Text("Edit2"), "None");
    EXPECT_FALSE(Find<QCheckBox>("CheckHide").isChecked());

    Click("BtnGetAlias");
    // With 126 gone the rows renumber, and Hello moves up to row 2.
    EXPECT_EQ(Rows("StringGrid1"), (std::vector<std::string>{kListed[0], kListed[1], "2\tHello\t200\t"}));

    // The header row's cell is no file id: both boxes lose their choice.
    grid.setCurrentCell(0, 0);
    emit grid.cellClicked(0, 0);
    // Row 0's cell is no file id, so both boxes are cleared; Delete then parses an empty string
    // and sends nothing.
    EXPECT_EQ(Find<QComboBox>("CBStartProgram").currentIndex(), -1);
    const std::size_t before = host.SentFrames().size();
    Click("BtnDelePgm");
    EXPECT_EQ(host.SentFrames().size(), before);
    EXPECT_EQ(host.boxes.back(), "'' is not a valid integer value");
}

TEST_F(SwitchFileIdPageTest, GetxFindsAFreeId)
{
    Set("EditStart", "199");
    Choose("ComboBoxScale", "3");
    Click("suiButton16");
    // GETX data starts with scale 03 and start 199 (C7); the sign's answer, 201, is shown in
    // EditGetx.
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 0A 47 45 54 58 03 00 00 C7 04 00 FF FF 7E 00 ");
    EXPECT_EQ(Text("EditGetx"), "201");
    Set("EditStart", "1023");
    Click("suiButton16");
    EXPECT_EQ(Text("EditGetx"), "None");

    // The letters O in "2OO" make it no integer, so nothing is sent and a box reports it.
    Set("EditStart", "2OO");
    const std::size_t before = host.SentFrames().size();
    Click("suiButton16");
    EXPECT_EQ(host.SentFrames().size(), before);
    EXPECT_EQ(host.boxes.back(), "'2OO' is not a valid integer value");
}

TEST_F(SwitchFileIdPageTest, PlayTablesSwitchWhatRuns)
{
    struct Step {
        const char* button;
        const char* start;
        const char* end;
        const char* frame;
        int layout;
        const char* running;
    };
    // Each step sends a table, then asks for the running program with ALAS 20 00, so the table is
    // the second-to-last frame and Edit2 shows the running file id. In the first step PLAY with 5A
    // runs 200, the only stored id from 150 to 260.
    const Step steps[] = {
        {"BtnCreatePlayFlashList", "150", "260",
         "7E 01 FE FE 00 0E 50 4C 41 59 5A 01 00 06 41 01 00 96 01 04 FF FF 7E 00 ", 4, "200"},
        {"BtnCreatePlayList", "0", "126",
         "7E 01 FE FE 00 0F 50 52 41 4D 01 01 00 00 00 00 7D 02 41 00 00 00 FF FF 7E 00 ", 3, "10"},
        {"BtnCreatePlayList1", "0", "126",
         "7E 01 FE FE 00 0F 50 52 41 4D 00 01 00 00 00 00 7D 02 41 00 00 00 FF FF 7E 00 ", 3, "200"},
        {"BtnCreatePlayFlashList1", "0", "126",
         "7E 01 FE FE 00 0E 50 4C 41 59 50 01 00 06 41 01 00 00 00 7D 02 FF FF 7E 00 ", 4, "10"},
    };
    for (const Step& s : steps) {
        Choose("CBStartProgram", s.start);
        Choose("CBEndProgram", s.end);
        Click(s.button);
        // 3 after a PRAM table and 4 after a PLAY table, as PlayTableLayout gives.
        EXPECT_EQ(host.lastLayout, s.layout) << s.button;
        Click("BtnGetCurrentRunningAlias");
        EXPECT_EQ(host.SentFrames()[host.SentFrames().size() - 2], s.frame) << s.button;
        EXPECT_EQ(LastSent(), "7E 01 FE FE 00 08 41 4C 41 53 20 00 FF FF FF FF 7E 00 ");
        EXPECT_EQ(Text("Edit2"), s.running) << s.button;
    }
}

TEST_F(SwitchFileIdPageTest, AllChoosesZeroTo800AndOptionsGoIntoTheFrame)
{
    Click("suiButton17");
    EXPECT_EQ(Find<QComboBox>("CBStartProgram").currentText(), "0");
    EXPECT_EQ(Find<QComboBox>("CBEndProgram").currentText(), "800");
    Find<QCheckBox>("CheckInterrupt").setChecked(false);
    Choose("CBPgmGroup", "C");
    Choose("CBPgmLoops", "Loop 3 Times");
    Choose("CBPgmSeconds", "10 Seconds");
    host.signIdText = "1";
    Click("BtnCreatePlayList");
    // Sign id 1 goes out as 00 01 and end 800 as 03 20; group C is 43, 3 loops 03 and 10 seconds
    // 00 0A. The second data byte is 00 with CheckInterrupt unchecked.
    EXPECT_EQ(LastSent(), "7E 01 00 01 00 0F 50 52 41 4D 01 00 00 00 00 03 20 43 03 00 0A FF FF 7E 00 ");
}
