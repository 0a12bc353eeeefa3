/*
 * Tests the program-script page of the main window and the functions that read scripts and
 * vocabularies from setup.cfg. Each script is a numbered group of PROGRAM keys (PGM_NAME_n,
 * PGM_TEXT_n, PGM_SPEED_n, PGM_HIDE_n, PGM_STAR_n), and COUNT gives how many there are. ListBoxPgm
 * shows one row per number; selecting a row loads its fields, and later text and option edits are
 * written straight back under that number. New, Save and Delete ask for confirmation, and the
 * fixture queues the answers in session.confirmAnswers before each click. The option boxes on
 * every page are filled from vocabulary sections such as [ACTION] or [SPEED].
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <map>
#include <set>

#include "bench/content/program_scripts.h"
#include "bench/kit/option_vocabularies.h"
#include "tests/shell/window_fixture.h"

namespace {

// Two vocabularies, actions HOLD and HOLD_FLASH and speeds fast, mid and slow, so a stored speed
// index n shows the n-th speed.
const char* kVocabulary =
    "[ACTION]\nCOUNT=2\nACT_NAME_EN_0=HOLD\nACT_NAME_EN_1=HOLD_FLASH\n"
    "[SPEED]\nCOUNT=3\nSPEED_NAME_EN_0=fast\nSPEED_NAME_EN_1=mid\nSPEED_NAME_EN_2=slow\n";

// Three scripts: x with speed 1, y with speed 2, and z with no speed but PGM_HIDE 2, plus the
// vocabularies.
std::string ThreeScripts()
{
    return std::string("[PROGRAM]\nLANGUAGE=EN\nCOUNT=3\n") +
           "PGM_NAME_0=x\nPGM_TEXT_0=text0\nPGM_SPEED_0=1\n"
           "PGM_NAME_1=y\nPGM_TEXT_1=text1\nPGM_SPEED_1=2\n"
           "PGM_NAME_2=z\nPGM_TEXT_2=text2\nPGM_HIDE_2=2\n" +
           kVocabulary;
}

class ScriptStoreTest : public WindowTest {
protected:
    // setCurrentRow alone does not emit itemClicked, so the click signal is emitted as well, as a
    // mouse selection would do.
    void Select(int row)
    {
        auto* list = Find<QListWidget>("ListBoxPgm");
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }
    // Queues the answer for the confirmation the button asks for, then clicks it. Passing false
    // for ok cancels.
    void Press(const char* button, bool ok = true)
    {
        session.confirmAnswers.push_back(ok);
        Find<QToolButton>(button)->click();
    }
    // Reads a PROGRAM key straight from the stored settings and gives "<absent>" when the key is
    // missing.
    std::string Key(const std::string& key)
    {
        return Settings().ReadRaw("PROGRAM", key).value_or("<absent>");
    }
    QStringList Listed()
    {
        QStringList names;
        auto* list = Find<QListWidget>("ListBoxPgm");
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
};

TEST_F(ScriptStoreTest, MissingNameShowsAsAt)
{
    // Number 1 has no PGM_NAME key, so its row shows "@" and z keeps its position.
    Open("[PROGRAM]\nCOUNT=3\nPGM_NAME_0=x\nPGM_NAME_2=z\n");
    EXPECT_EQ(Listed(), QStringList({"x", "@", "z"}));
}

TEST_F(ScriptStoreTest, SelectingLoadsTheScriptByNumberEvenWhenNamesRepeat)
{
    Open(
        "[PROGRAM]\nLANGUAGE=EN\nCOUNT=5\nPGM_NAME_0=a\nPGM_NAME_1=twin\nPGM_TEXT_1=one\nPGM_SPEED_1=1\n"
        "PGM_NAME_2=b\nPGM_NAME_3=c\nPGM_NAME_4=twin\nPGM_TEXT_4=four\nPGM_SPEED_4=2\n" +
        std::string(kVocabulary));
    // Both twins are named "twin", but rows map to script numbers by position. Row 1 therefore
    // loads number 1's text and speed index 1, which is "mid".
    Select(1);
    EXPECT_EQ(Text("Edit5"), "one");
    EXPECT_EQ(Text("ComboBox_Speed"), "mid");
    // Loading must not write anything back under the number just left.
    EXPECT_EQ(Key("PGM_TEXT_1"), "one") << "number 4's text must not land in number 1";
    // Row 4 has speed index 2, which is "slow".
    Select(4);
    EXPECT_EQ(Text("Edit5"), "four");
    EXPECT_EQ(Text("ComboBox_Speed"), "slow");
    EXPECT_EQ(Key("PGM_TEXT_1"), "one");
}

TEST_F(ScriptStoreTest, SelectingWithTheKeyboardLoadsTheScriptToo)
{
    // An arrow key moves the selection without a mouse click; the fields must follow,
    // or the next edit would store the old script's text under the new number.
    Open(ThreeScripts());
    Select(0);
    auto* list = Find<QListWidget>("ListBoxPgm");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key event goes to the list like a real arrow press, which changes the current row
    // without emitting itemClicked.
    QApplication::sendEvent(list, &down);
    ASSERT_EQ(list->currentRow(), 1);
    EXPECT_EQ(Text("EditPgmAlias"), "y");
    EXPECT_EQ(Text("GroupBoxPgmEdit"), "y");
    EXPECT_EQ(Text("Edit5"), "text1");
    // Script y's PGM_SPEED_1 is 2, so the speed box shows "slow".
    EXPECT_EQ(Text("ComboBox_Speed"), "slow");
    EXPECT_EQ(Key("PGM_TEXT_1"), "text1");
    // An edit to Edit5 is stored at once, and only under number 1.
    Find<QLineEdit>("Edit5")->setText("edited");
    EXPECT_EQ(Key("PGM_TEXT_1"), "edited");
    EXPECT_EQ(Key("PGM_TEXT_0"), "text0");
}

TEST_F(ScriptStoreTest, TextAndOptionChangesAreStoredUnderTheSelectedNumber)
{
    Open(ThreeScripts());
    Select(2);
    // PGM_HIDE_2=2 selects the entry "2: Append" in CBSubCommand.
    EXPECT_EQ(Text("CBSubCommand"), "2: Append");
    EXPECT_EQ(Text("LabelMsg"), "");
    Find<QLineEdit>("Edit5")->setText("new words");
    EXPECT_EQ(Key("PGM_TEXT_2"), "new words");
    auto* speed = Find<QComboBox>("ComboBox_Speed");
    // A user's choice emits activated, but setCurrentIndex does not, so the signal is emitted by
    // hand. Index 2 is then stored as PGM_SPEED_2.
    speed->setCurrentIndex(2);
    emit speed->activated(2);
    EXPECT_EQ(Key("PGM_SPEED_2"), "2");
    EXPECT_EQ(Key("PGM_SPEED_0"), "1");
    // Type and start id wait for Save.
    Find<QComboBox>("CBSubCommand")->setCurrentIndex(1);
    EXPECT_EQ(Key("PGM_HIDE_2"), "2");
}

TEST_F(ScriptStoreTest, NothingIsStoredWhileNoScriptIsSelected)
{
    // There is no COUNT and no selection, so no edit or button below has a number to write to.
    Open("[PROGRAM]\nLANGUAGE=EN\n" + std::string(kVocabulary));
    Find<QLineEdit>("Edit5")->setText("typed");
    auto* action = Find<QComboBox>("ComboBox_Action");
    emit action->activated(1);
    // Both presses are answered yes and still write no PGM_ key.
    Press("SpeedButton5");
    Press("SpeedButton4");
    EXPECT_EQ(SettingsText().find("PGM_"), std::string::npos) << SettingsText();
}

TEST_F(ScriptStoreTest, NewAppendsOnlyNameTypeAndStartId)
{
    // Five scripts are numbered 0 to 4, so New must append number 5.
    Open(
        "[PROGRAM]\nLANGUAGE=EN\nCOUNT=5\nPGM_NAME_0=a\nPGM_NAME_1=b\nPGM_NAME_2=c\nPGM_NAME_3=d\nPGM_NAME_4="
        "e\n");
    Select(1);
    Find<QLineEdit>("EditPgmAlias")->setText("fresh");
    Find<QComboBox>("CBSubCommand")->setCurrentIndex(1);
    // Index 40 of ComboBoxFileId is stored as PGM_STAR_5, and index 1 of CBSubCommand as
    // PGM_HIDE_5.
    Find<QComboBox>("ComboBoxFileId")->setCurrentIndex(40);
    Press("SpeedButton3");
    EXPECT_EQ(Key("COUNT"), "6");
    EXPECT_EQ(Key("PGM_NAME_5"), "fresh");
    EXPECT_EQ(Key("PGM_HIDE_5"), "1");
    EXPECT_EQ(Key("PGM_STAR_5"), "40");
    // Text and speed are not copied from the selected script.
    EXPECT_EQ(Key("PGM_TEXT_5"), "<absent>");
    EXPECT_EQ(Key("PGM_SPEED_5"), "<absent>");
    EXPECT_EQ(Listed().size(), 6);
    EXPECT_EQ(Find<QListWidget>("ListBoxPgm")->currentRow(), 1) << "the selection is restored by position";
}

TEST_F(ScriptStoreTest, StoringReloadsTheSendTextListsAndLeavesTheOtherPagesChoices)
{
    Open(ThreeScripts());
    auto* eventAction = Find<QComboBox>("ComboBox_Action_Event");
    auto* ogifSpeed = Find<QComboBox>("ComboBox_Speed_Ogif");
    Select(0);
    // These boxes belong to other pages and must keep their choices through the reload that New
    // causes.
    eventAction->setCurrentIndex(1);
    ogifSpeed->setCurrentIndex(2);
    Find<QComboBox>("ComboBox_Action")->setCurrentIndex(1);
    Find<QLineEdit>("EditPgmAlias")->setText("w");
    Press("SpeedButton3");
    EXPECT_EQ(Listed(), QStringList({"x", "y", "z", "w"}));
    // ComboBox_Action is on the script page, so the reload resets it from index 1 to its first
    // entry.
    EXPECT_EQ(Text("ComboBox_Action"), "HOLD") << "the page's own boxes are loaded again";
    EXPECT_EQ(Text("ComboBox_Action_Event"), "HOLD_FLASH");
    EXPECT_EQ(Text("ComboBox_Speed_Ogif"), "slow");
}

TEST_F(ScriptStoreTest, CancelChangesNothing)
{
    Open(ThreeScripts());
    Select(0);
    const std::string selected = SettingsText();
    Find<QLineEdit>("EditPgmAlias")->setText("renamed");
    // New, Save and Delete are each answered no, and none may change the stored settings.
    for (const char* button : {"SpeedButton3", "SpeedButton5", "SpeedButton2"}) {
        Press(button, false);
        EXPECT_EQ(SettingsText(), selected) << button;
    }
    // The last prompt printed is Delete's confirmation, which shows the question was really asked.
    EXPECT_EQ(printed.back(), "[BOX] Delete ?");
}

TEST_F(ScriptStoreTest, SaveRenamesTheSelectedScript)
{
    Open(ThreeScripts());
    Select(1);
    Find<QLineEdit>("EditPgmAlias")->setText("why");
    // Index 7 of ComboBoxFileId is stored as PGM_STAR_1 along with the new name.
    Find<QComboBox>("ComboBoxFileId")->setCurrentIndex(7);
    Press("SpeedButton5");
    EXPECT_EQ(Key("PGM_NAME_1"), "why");
    EXPECT_EQ(Key("PGM_STAR_1"), "7");
    EXPECT_EQ(Listed(), QStringList({"x", "why", "z"}));
    // Save reloads the lists, so the speed box shows its first entry, "fast", rather than script
    // y's "slow".
    EXPECT_EQ(Text("ComboBox_Speed"), "fast") << "option boxes show their first entries after a reload";
}

TEST_F(ScriptStoreTest, DeleteRemovesTheSelectedScriptAndRenumbersTheLaterOnes)
{
    Open(ThreeScripts());
    Select(0);
    // Removing number 0 moves every key of numbers 1 and 2 down by one, and COUNT drops from 3 to
    // 2.
    Press("SpeedButton2");
    EXPECT_EQ(Key("COUNT"), "2");
    EXPECT_EQ(Listed(), QStringList({"y", "z"}));
    EXPECT_EQ(Key("PGM_NAME_0"), "y");
    EXPECT_EQ(Key("PGM_TEXT_0"), "text1");
    EXPECT_EQ(Key("PGM_SPEED_0"), "2");
    EXPECT_EQ(Key("PGM_NAME_1"), "z");
    EXPECT_EQ(Key("PGM_TEXT_1"), "text2");
    EXPECT_EQ(Key("PGM_HIDE_1"), "2");
    // The script now at the position is selected and shown, so edits go to it.
    EXPECT_EQ(Find<QListWidget>("ListBoxPgm")->currentRow(), 0);
    EXPECT_EQ(Text("Edit5"), "text1");

    // With no row left at position 1 after this delete, the selection falls back to row 0, the new
    // last row.
    Select(1);
    Press("SpeedButton2");
    EXPECT_EQ(Listed(), QStringList({"y"}));
    EXPECT_EQ(Find<QListWidget>("ListBoxPgm")->currentRow(), 0);
}

TEST_F(ScriptStoreTest, DeleteOnAnEmptyListDoesNothing)
{
    Open("[PROGRAM]\nLANGUAGE=EN\nCOUNT=0\n");
    const std::string before = SettingsText();
    // With COUNT=0, Delete has no script to remove and stores nothing.
    Press("SpeedButton2");
    EXPECT_EQ(SettingsText(), before);
    // Clears whatever answer the Delete press left queued, so the answer for New comes first.
    session.confirmAnswers.clear();
    Find<QLineEdit>("EditPgmAlias")->setText("first");
    Press("SpeedButton3");
    // New works with no selection and appends number 0.
    EXPECT_EQ(Key("COUNT"), "1");
    EXPECT_EQ(Key("PGM_NAME_0"), "first");
}

// The window with its pages, whose option boxes setup.cfg's vocabularies fill.
class OptionBoxesTest : public WindowTest {};

TEST_F(OptionBoxesTest, VocabulariesFillEveryBoxOfTheirRow)
{
    Open(
        "[PROGRAM]\nLANGUAGE=EN\n[ACTION]\nCOUNT=2\nACT_NAME_EN_0=HOLD\nACT_NAME_EN_1=HOLD_FLASH\n"
        "[COLOR]\nCOUNT=1\nCOLOR_NAME_EN_0=Red\n[FONTENG]\nCOUNT=2\nFONT_NAME_0=A\n"
        "[STAY]\nCOUNT=0\n[FONT]\nFONT_PANEL=1\n");
    // Every box first gets a stray entry, so the checks prove that LoadScriptLists clears each box
    // before filling it.
    for (QComboBox* combo : form->findChildren<QComboBox*>()) combo->addItem("design entry");
    auto* panel = Find<QWidget>("PanelFontSpecial");
    ASSERT_NE(panel, nullptr);
    // FONT_PANEL=1 in [FONT] must show the hidden panel again on reload.
    panel->hide();
    form->LoadScriptLists();

    struct Case {
        const char* box;
        QStringList items;
        QString chosen;
    };
    // FONTENG claims two entries but names only one, so the missing name shows as "@". FONTCHN and
    // SPEED have no section and STAY has COUNT=0, so those boxes end empty with no current text.
    const Case cases[] = {
        {"ComboBox_Action", {"HOLD", "HOLD_FLASH"}, "HOLD"},
        {"ComboBox_Action_Ogif", {"HOLD", "HOLD_FLASH"}, "HOLD"},
        {"ComboBox_Action_Event", {"HOLD", "HOLD_FLASH"}, "HOLD"},
        {"ComboBox_Action_EventText", {"HOLD", "HOLD_FLASH"}, "HOLD_FLASH"},
        {"ComboBox_Color2", {"Red"}, "Red"},
        {"ComboBox_FontEngEvent", {"A", "@"}, "A"},
        {"ComboBox_FontChn", {}, ""},
        {"ComboBox_StayEvent", {}, ""},
        {"ComboBox_Speed_Ogif", {}, ""},
    };
    for (const auto& c : cases) {
        auto* combo = Find<QComboBox>(c.box);
        ASSERT_NE(combo, nullptr) << c.box;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        EXPECT_EQ(items, c.items) << c.box;
        EXPECT_EQ(combo->currentText(), c.chosen) << c.box;
    }
    EXPECT_FALSE(panel->isHidden());
}

// Every option box of every page shows its own vocabulary, and no box named as an
// option box is left out: a page that forgets one fails here.
TEST_F(OptionBoxesTest, EachOptionBoxShowsItsVocabulary)
{
    Open(
        "[PROGRAM]\nLANGUAGE=EN\n[ACTION]\nCOUNT=1\nACT_NAME_EN_0=act\n[COLOR]\nCOUNT=1\nCOLOR_NAME_EN_0="
        "col\n"
        "[FONTENG]\nCOUNT=1\nFONT_NAME_0=eng\n[FONTCHN]\nCOUNT=1\nFONT_NAME_0=chn\n"
        "[SPEED]\nCOUNT=1\nSPEED_NAME_EN_0=spd\n[STAY]\nCOUNT=1\nSTAY_NAME_EN_0=sty\n");
    const std::map<QString, QString> shown = {
        {"ComboBox_Action", "act"},       {"ComboBox_Action_Ogif", "act"},
        {"ComboBox_Action_Event", "act"}, {"ComboBox_Action_EventText", "act"},
        {"ComboBox_Color", "col"},        {"ComboBox_ColorEvent", "col"},
        {"ComboBox_Color1", "col"},       {"ComboBox_Color2", "col"},
        {"ComboBox_FontEng", "eng"},      {"ComboBox_FontEngEvent", "eng"},
        {"ComboBox_FontChn", "chn"},      {"ComboBox_FontChnEvent", "chn"},
        {"ComboBox_Speed", "spd"},        {"ComboBox_SpeedEvent", "spd"},
        {"ComboBox_Speed_Ogif", "spd"},   {"ComboBox_Stay", "sty"},
        {"ComboBox_Stay_Ogif", "sty"},    {"ComboBox_StayEvent", "sty"},
    };
    // The date format and the seconds of the text page are no vocabularies.
    const std::set<QString> notOptions = {"ComboBox_Date", "ComboBox_Seconds"};
    std::set<QString> seen;
    // Every combo named ComboBox_, except the two listed, must appear in the table and hold
    // exactly its one vocabulary entry.
    for (const QComboBox* combo : form->findChildren<QComboBox*>()) {
        const QString name = combo->objectName();
        if (!name.startsWith("ComboBox_") || notOptions.contains(name)) continue;
        seen.insert(name);
        const auto expected = shown.find(name);
        ASSERT_NE(expected, shown.end()) << name.toStdString() << " is filled by no vocabulary";
        ASSERT_EQ(combo->count(), 1) << name.toStdString();
        EXPECT_EQ(combo->itemText(0), expected->second) << name.toStdString();
    }
    // Equal sizes mean that every table entry was found as a box in the window.
    EXPECT_EQ(seen.size(), shown.size()) << "a box of the table is missing from the window";
}

TEST(ScriptLists, LongTextsAreCutAt2047BytesWithoutSplittingACharacter)
{
    testsupport::TempDir home;
    std::string chinese;
    // 700 three-byte characters make 2100 bytes, well past the limit.
    for (int i = 0; i < 700; ++i) {
        chinese += "\xE6\xB1\x89";  // three bytes each in UTF-8
    }
    const std::string ascii(3000, 'a');
    testsupport::WriteTextFile(home.File("setup.cfg"), "[PROGRAM]\nCOUNT=2\nPGM_NAME_0=" + chinese +
                                                           "\nPGM_TEXT_0=" + chinese +
                                                           "\nPGM_TEXT_1=" + ascii + "\n");
    const platform::Profile settings(home.File("setup.cfg"));
    const content::ProgramScript script = content::ReadScript(settings, 0);
    // 2047 bytes hold 682 whole characters, which is 2046 bytes; the 683rd would end at byte 2049,
    // so it is dropped whole. Names are cut the same way, in ReadScript and in ScriptNames.
    EXPECT_EQ(script.text, chinese.substr(0, 2046)) << "682 whole characters";
    EXPECT_EQ(script.name, chinese.substr(0, 2046));
    EXPECT_EQ(content::ScriptNames(settings).front(), chinese.substr(0, 2046));
    // ASCII has no multi-byte characters, so the cut falls exactly at 2047.
    EXPECT_EQ(content::ReadScript(settings, 1).text, ascii.substr(0, 2047));
}

TEST(ScriptLists, WithoutLanguageTheNamesUseTheCnVariant)
{
    testsupport::TempDir home;
    testsupport::WriteTextFile(home.File("setup.cfg"),
                               "[ACTION]\nCOUNT=1\nACT_NAME_CN_0=hold-cn\nACT_NAME_EN_0=hold-en\n");
    const platform::Profile settings(home.File("setup.cfg"));
    // Without a LANGUAGE key the language is "cn", so the CN name is read and the EN one is
    // ignored.
    EXPECT_EQ(content::ScriptLanguage(settings), "cn");
    EXPECT_EQ(kit::ReadVocabulary(settings, kit::OptionList::Action, content::ScriptLanguage(settings)),
              std::vector<std::string>{"hold-cn"});
}

}  // namespace
