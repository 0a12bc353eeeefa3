/*
 * Drives the variable page through a fixture that finds widgets by object name, clicks them, and
 * records what the host sent and showed. Each test sets the controls and presses a button. It then
 * checks the frame text the host last sent, the fields the page fills from the reply, and any
 * boxes or monitor lines raised on bad input. In the variable text, braces give an FF byte
 * followed by the value, and brackets give the bare value.
 */
#include "bench/content/variable_page.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "page_fixture.h"

namespace {

// Find, Choose, Set, Click, Text, LastSent, page and host are all inherited from the shared page
// fixture.
class VariablePageTest : public contenttest::PageFixture<VariablePage> {
protected:
    // Radio buttons are named group, underscore, index, so Pick("RGVariableType", 1) clicks
    // RGVariableType_1. Clicking, rather than setChecked, makes the page's click handlers run.
    void Pick(const char* group, int index)
    {
        Find<QRadioButton>((std::string(group) + "_" + std::to_string(index)).c_str()).click();
    }
};

}  // namespace

TEST_F(VariablePageTest, WritesAFlashVariableAndReadsItBack)
{
    // The second type button rebuilds the id list with 128 ROM entries, and choosing an id fills
    // the address field.
    Pick("RGVariableType", 1);
    EXPECT_EQ(Find<QComboBox>("CBVarID").count(), 128);
    Choose("CBVarID", "Var-ROM 3");
    EXPECT_EQ(Text("Edit10"), "0000A060");
    // The window converts the design text once at start, by the slot's name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "EditVarStringChange"));
    // Hello shows as its five hex bytes, each followed by a space.
    EXPECT_EQ(Text("EditHexString"), "48 65 6C 6C 6F ");
    Click("BtnCreateRom");
    // The length byte 0B is 11: four command bytes, then the id 03, the string length 05 and the
    // five string bytes.
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 0B 56 52 4F 4D 03 05 48 65 6C 6C 6F FF FF 7E 00 ");
    EXPECT_EQ(host.lastLayout, 0);

    Click("suiButton20");
    // The read request carries the address from Edit10 and the count 00 14, and the text read back
    // lands in Edit9.
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 0A 4D 52 45 44 00 00 A0 60 00 14 FF FF 7E 00 ");
    EXPECT_EQ(Text("Edit9"), "Hello");
}

TEST_F(VariablePageTest, WritesARamVariableAndReadsItBack)
{
    Choose("CBVarID", "Var-RAM 5");
    EXPECT_EQ(Text("Edit10"), "A000");  // the RAM list writes no address
    // Leading and trailing spaces are dropped before conversion, which leaves six bytes: Ram, FF
    // 41 and 11.
    Set("EditVarString", " Ram{65}[17] ");
    EXPECT_EQ(Text("EditHexString"), "52 61 6D FF 41 11 ");
    Click("BtnCreateRom");
    // Same layout as the ROM frame, with id 05 and string length 06, so the length byte 0C is 4 +
    // 2 + 6.
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 0C 56 52 41 4D 05 06 52 61 6D FF 41 11 FF FF 7E 00 ");
    // The fifth mode button sets the byte ahead of the address to 15, and Edit11 sets the read
    // count, sent as 00 03.
    Pick("RGMredMode", 4);
    Set("Edit11", "3");
    Click("suiButton20");
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 0A 4D 52 45 44 15 00 A0 00 00 03 FF FF 7E 00 ");
    // A count of three brings back just the three letters.
    EXPECT_EQ(Text("Edit9"), "Ram");
}

TEST_F(VariablePageTest, FillsAPresetAddressAndReadsItBack)
{
    Pick("RGVariableType", 1);
    Pick("RGForecourt", 1);
    EXPECT_EQ(Text("Edit10"), "0000B580");  // slot 6, window still unchosen
    Pick("RGOilWindows", 2);
    // Choosing a window as well moves the preset address from 0000B580 to 0000B600.
    EXPECT_EQ(Text("Edit10"), "0000B600");

    // The host answers the first confirmation with no, so nothing is sent, yet the question still
    // names the count and the address.
    host.confirmAnswers = {false};
    const std::size_t before = host.SentFrames().size();
    Click("SpeedButton7");
    EXPECT_EQ(host.SentFrames().size(), before);
    EXPECT_EQ(host.boxes.back(), "Sure to fill 0xff * 8 bytes at address: 0000B600");

    // With the one queued refusal used up, the fill goes out. Its length 10 is 16: four command
    // bytes, four address bytes and eight FF bytes.
    Click("SpeedButton7");
    EXPECT_EQ(LastSent(), "7E 01 FE FE 00 10 4D 57 52 44 00 00 B6 00 FF FF FF FF FF FF FF FF FF FF 7E 00 ");
    EXPECT_EQ(Text("Edit9"), "Filled 8pcs of 0xff");

    // Erased flash reads FF; the reply's bytes show as they are.
    Set("Edit11", "8");
    // Edit9 is emptied so that its eight characters can only come from this read.
    Set("Edit9", "");
    Click("suiButton20");
    EXPECT_EQ(Find<QLineEdit>("Edit9").text().size(), 8);
}

TEST_F(VariablePageTest, FillNeedsBothPresetsAndReadNeedsAnAddress)
{
    // With no preset chosen, the fill neither asks nor sends. A two-digit address is refused
    // silently, while a count holding the letter O raises the integer box.
    Click("SpeedButton7");
    Set("Edit10", "A0");
    Click("suiButton20");
    EXPECT_TRUE(host.SentFrames().empty());
    EXPECT_TRUE(host.boxes.empty());
    Set("Edit10", "A000");
    Set("Edit11", "2O");
    Click("suiButton20");
    EXPECT_TRUE(host.SentFrames().empty());
    EXPECT_EQ(host.boxes.back(), "'2O' is not a valid integer value");
}

TEST_F(VariablePageTest, RefusesStringsTheFrameCannotCarry)
{
    struct Case {
        QString text;
        std::string monitor;
        std::string box;
    };
    // One failure per case: a string one byte over the 249 a frame carries, a brace code 45 over
    // 255, a bracket holding no integer, and a character with no GBK code.
    const Case cases[] = {
        {QString(250, 'x'),
         "[ERROR]: VRAM: variable string holds 250 bytes, too long by 1 (a frame carries at most 249)", ""},
        {"{300}", "[ERROR]: Variable string: brace code {300} is too large by 45 (largest 255)", ""},
        {"[1:]", "", "'1:' is not a valid integer value"},
        {"Snow ☃", "", ""},
    };
    for (const Case& c : cases) {
        // Records are cleared per case, so each case is checked only against its own messages.
        host.monitorLines.clear();
        host.boxes.clear();
        Set("EditVarString", c.text);
        Click("BtnCreateRom");
        EXPECT_TRUE(host.SentFrames().empty()) << c.text.toStdString();
        if (!c.monitor.empty()) {
            ASSERT_FALSE(host.monitorLines.empty());
            EXPECT_EQ(host.monitorLines.front(), c.monitor);
        }
        if (!c.box.empty()) {
            ASSERT_FALSE(host.boxes.empty());
            EXPECT_EQ(host.boxes.back(), c.box);
        }
    }
    // The snowman has no GBK code: an ERROR line and a warning box.
    ASSERT_FALSE(host.monitorLines.empty());
    // Since each pass clears the records, what remains belongs to the last case: a monitor line
    // starting with this prefix, and exactly one box.
    EXPECT_EQ(host.monitorLines.front().rfind("[ERROR]: Variable string cannot be sent: ", 0), 0u);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(VariablePageTest, InsertsMarkupAtTheCaret)
{
    // The caret sits between He and llo before the insert.
    auto& edit = Find<QLineEdit>("EditVarString");
    edit.setText("Hello");
    edit.setCursorPosition(2);
    Choose("CBFontTableNum", " No.12");
    Click("BtnInsertCharIndex");
    // The font number goes in as a brace code at the caret, the caret stays at 2, and the hex view
    // adds FF 0C for it.
    EXPECT_EQ(Text("EditVarString"), "He{12}llo");
    EXPECT_EQ(edit.cursorPosition(), 2);
    EXPECT_EQ(Text("EditHexString"), "48 65 FF 0C 6C 6C 6F ");
    Click("suiButtonInsertColor");  // the colour box is empty until setup.cfg fills it
    // A colour code is also inserted at the caret, ahead of the font code already there.
    EXPECT_EQ(Text("EditVarString"), "He[29]{12}llo");
}

TEST_F(VariablePageTest, TypeSwitchRefillsTheIdsWithoutTouchingTheAddress)
{
    // A hand-typed address shows that switching type rebuilds the id list and resets it to its
    // first entry, but leaves Edit10 alone.
    Set("Edit10", "1234");
    Pick("RGVariableType", 1);
    EXPECT_EQ(Find<QComboBox>("CBVarID").currentText(), "Var-ROM 0");
    Pick("RGVariableType", 0);
    EXPECT_EQ(Find<QComboBox>("CBVarID").count(), 8);
    EXPECT_EQ(Find<QComboBox>("CBVarID").currentText(), "Var-RAM 0");
    EXPECT_EQ(Text("Edit10"), "1234");
}
