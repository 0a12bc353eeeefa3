#include <gtest/gtest.h>

#include <QAbstractButton>
#include <filesystem>
#include <string>

#include "tests/fonts/font_bytes.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/sim_process.h"

// The "Font" page inside the window: its panel setting across a restart, and a
// download run by a batch script against the virtual sign.
namespace {

TEST_F(WindowTest, DisableVisibleKeepsTheFontPanelHiddenAtTheNextStart)
{
    Open("[FONT]\nFONT_PANEL=1\n");
    ASSERT_NE(Find<QWidget>("PanelFontSpecial"), nullptr);
    EXPECT_FALSE(Find<QWidget>("PanelFontSpecial")->isHidden());
    Find<QAbstractButton>("BtnDisableFontPanel")->click();
    EXPECT_TRUE(Find<QWidget>("PanelFontSpecial")->isHidden());

    Reopen();
    EXPECT_TRUE(Find<QWidget>("PanelFontSpecial")->isHidden());
    ASSERT_TRUE(Settings().Write("FONT", "FONT_PANEL", "1"));
    Reopen();
    EXPECT_FALSE(Find<QWidget>("PanelFontSpecial")->isHidden());
}

TEST(FontBatch, SendsFontsCancelsAfterNPagesAndReadsTheListBack)
{
    testsupport::TempDir home;
    testsupport::SimProcess sign({});
    std::filesystem::create_directory(home.File("_font"));
    fontstest::WriteFile(home.File("_font/a.bin"), fontstest::FontBytes({.id = 0x0200, .size = 600}));
    fontstest::WriteFile(home.File("_font/b.bin"),
                         fontstest::FontBytes({.id = 0x0201, .name = "HZK", .size = 700}));
    testsupport::WriteTextFile(home.File("script.txt"), UseTcpSign(sign) + "file " +
                                                            home.File("_font/a.bin") +
                                                            "\n"
                                                            "click BtnOpenFont\n"
                                                            "click Button2\n"
                                                            "choose RGWriteFontOption Send All Files\n"
                                                            "cancel 4\n"
                                                            "click suiButton21\n"
                                                            "click sbtnMred\n"
                                                            "grid StringGridFont\n");
    const testsupport::ProgramRun run = RunBatch(home.Path(), home.File("script.txt"));
    const std::string& output = run.out;
    EXPECT_EQ(run.status, 0) << output;
    const auto has = [&](const std::string& line) { return output.find(line + "\n") != std::string::npos; };
    // a.bin is three pages, so the fourth answered page is the first of b.bin.
    EXPECT_TRUE(has("[STOP]: Cancelled after page 1 of 3")) << output;
    EXPECT_TRUE(has("StringGridFont[1]=1\t FT0200\t00100000\tARIAL\t4096")) << output;
    // b.bin stopped after its first page: its FT mark is cleared, the sign lists a.bin only.
    EXPECT_TRUE(has("[ERASE]: Unfinished font at 00101000 erased")) << output;
    EXPECT_EQ(output.find("StringGridFont[2]="), std::string::npos) << output;
    EXPECT_FALSE(has("[MWRD]: total 2")) << output;
}

}  // namespace
