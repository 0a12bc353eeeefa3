/*
 * Drives the signbench window through its batch mode. Each test writes files into a temporary
 * home: a setup.cfg, where needed, and a script with one command per line. It runs the script with
 * RunBatch and searches the printed output for the lines the commands produce. One test sends a
 * frame to a simulated sign over TCP and edits the program list. One checks that an unknown
 * control, item or command stops the run with status 2. One checks that sign ids outside two bytes
 * are refused on each sending page.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/window_fixture.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Batch, RunsAScriptEndToEndAgainstTheVirtualSign)
{
    testsupport::TempDir home;
    // The simulated sign starts with default options. The script sets its TCP host and port in
    // EditTcpip, so BtnSend1 sends to it.
    testsupport::SimProcess sign({});
    // Two programs are listed, so one delete takes COUNT from 2 to 1, which the last check reads
    // back from setup.cfg.
    testsupport::WriteTextFile(home.File("setup.cfg"),
                               "[PROGRAM]\nLANGUAGE=EN\nCOUNT=2\nPGM_NAME_0=one\nPGM_TEXT_0=first\n"
                               "PGM_NAME_1=two\nPGM_TEXT_1=second\n");
    // The first SpeedButton2 click comes after "answer cancel", and the list still shows "two".
    // The delete of the second click goes through, so the list shows "one".
    testsupport::WriteTextFile(home.File("script.txt"),
                               "# send a probe over TCP, then edit the script list\n"
                               "choose RadioGroupCommu TCP/IP\n"
                               "visible PanelTcpip\n"
                               "set EditTcpip " +
                                   sign.TcpHost() + ":" + std::to_string(sign.TcpPort()) +
                                   "\n"
                                   "set EditHexData 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 \n"
                                   "click BtnSend1\n"
                                   "choose ListBoxPgm two\n"
                                   "show Edit5\n"
                                   "show GroupBoxPgmEdit\n"
                                   "answer cancel\n"
                                   "click SpeedButton2\n"
                                   "show ListBoxPgm\n"
                                   "click SpeedButton2\n"
                                   "show ListBoxPgm\n"
                                   "show CBComBaud1\n"
                                   "show Label23\n"
                                   "click Label31\n"
                                   "show LabelCommuMonitor\n");
    const testsupport::ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
    EXPECT_EQ(run.status, 0) << run.out;
    // A match needs the trailing newline so a value cannot match as the prefix of a longer one:
    // "Label23=1" would otherwise also match "Label23=10".
    const auto has = [&](const std::string& line) { return run.out.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("PanelTcpip.visible=1")) << run.out;
    // The 14 in bytes:14 is the number of hex pairs set in EditHexData.
    EXPECT_TRUE(has("[PORT]: Send " + sign.TcpHost() + " bytes:14")) << run.out;
    EXPECT_TRUE(has("[VIEW] 7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00 "))
        << "the view shows the frame sent" << run.out;
    EXPECT_TRUE(has("Edit5=second")) << run.out;
    EXPECT_TRUE(has("GroupBoxPgmEdit=two")) << run.out;
    EXPECT_TRUE(has("[BOX] Delete ?")) << run.out;
    EXPECT_TRUE(has("ListBoxPgm=two")) << run.out;
    EXPECT_TRUE(has("ListBoxPgm=one")) << run.out;
    EXPECT_TRUE(has("CBComBaud1=57600")) << run.out;
    EXPECT_TRUE(has("Label23=1")) << run.out;
    EXPECT_TRUE(has("LabelCommuMonitor=通讯窗口")) << run.out;
    EXPECT_NE(testsupport::ReadTextFile(home.File("setup.cfg")).find("COUNT=1"), std::string::npos);
}

TEST(Batch, StopsWithStatusTwoAtTheFirstUnknownName)
{
    testsupport::TempDir home;
    struct Case {
        const char* line;
        const char* message;
    };
    // One case for each kind of unknown name: a control, a combo entry given by text, a combo
    // entry given by index, and a command word.
    const Case cases[] = {
        {"click NoSuchButton", "unknown control: NoSuchButton"},
        {"choose CBComBaud1 12345", "unknown item: 12345 in CBComBaud1"},
        {"index CBComPort1 30", "unknown item: 30 in CBComPort1"},
        {"press Hide", "unknown command: press"},
    };
    for (const auto& c : cases) {
        // Every bad line is followed by "show Hide". No "Hide=" in the output proves the run
        // stopped at the bad line instead of going on.
        testsupport::WriteTextFile(home.File("script.txt"), std::string(c.line) + "\nshow Hide\n");
        const testsupport::ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_NE(run.out.find(std::string(c.message) + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Hide="), std::string::npos) << "the run stops at the unknown name";
    }
}

// An id beyond two bytes would address another sign (65536 is sign 0): every page
// that sends refuses it with the conversion box and sends nothing.
TEST(Batch, ASignIdOutsideTwoBytesIsRefusedOnEveryPage)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    // Edit5 and EditOGif give the text and picture sends their content, so only the id changes
    // between the rounds.
    std::string script = UseTcpSign(sign) + "set Edit5 Hello\nset EditOGif picture.obmp\n";
    const char* const sends[] = {"BtnSendTime", "BtnSendOtxt", "BtnExitEvent"};
    // For each bad id the three send buttons and BtnOgif are clicked, so each id should raise four
    // conversion boxes.
    for (const char* id : {"65536", "-1"}) {
        script += std::string("set EditSignEdit ") + id + "\n";
        for (const char* button : sends) script += std::string("click ") + button + "\n";
        script += "click BtnOgif\n";
    }
    // 65535 is the largest two-byte id. The same three sends with it must each go out, which gives
    // three Send lines; BtnOgif is not clicked this time.
    script += "set EditSignEdit 65535\n";
    for (const char* button : sends) script += std::string("click ") + button + "\n";
    testsupport::WriteTextFile(home.File("script.txt"), script);

    const testsupport::ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
    EXPECT_EQ(run.status, 0) << run.out;
    const auto count = [&](const std::string& piece) {
        int n = 0;
        // Each search restarts one character past the last hit. For these fixed lines that counts
        // every occurrence once.
        for (std::size_t at = run.out.find(piece); at != std::string::npos; at = run.out.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("[BOX] '65536' is not a valid integer value\n"), 4) << run.out;
    EXPECT_EQ(count("[BOX] '-1' is not a valid integer value\n"), 4) << run.out;
    // Only the three sends with sign 65535 went out.
    EXPECT_EQ(count("[PORT]: Send " + sign.TcpHost()), 3) << run.out;
}

}  // namespace
