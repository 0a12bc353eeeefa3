/*
 * Checks a panel model by turning PanelState snapshots into frames and comparing them with golden
 * grids, where '.' is an unlit LED and each letter is a colour. Most tests build a state with
 * OneProgram, or fill programs, tables, events, the clock, variables or device settings by hand.
 * They then call Model(width, height).Render(state, ms), or WhatPlays(state, ms) to see which
 * program plays, from which source, and what problems it reports. One model is rendered many times
 * with changed states and times, and each Expect names its golden grid.
 */
#include <gtest/gtest.h>

#include <array>

#include "display/panel_model.h"
#include "tests/sim/display/panel_fixture.h"

namespace {

using namespace paneltest;
using display::LedColour;
using display::LedFrame;
using display::PanelState;
using display::PlaySource;

// Puts the text in program slot 1 and leaves everything else at its default. With no table or
// event set, the first program that is not hidden plays (see the play-table precedence test), so
// this text is what shows.
PanelState OneProgram(const std::string& text, const TextOptions& options = {})
{
    PanelState state;
    state.programs[1] = TextProgram(text, options);
    return state;
}

TEST(PanelColours, FcMarkupChangesTheColourOfWhatFollows)
{
    const auto model = Model(16, 7);
    // Each letter takes a 5-column cell. A (columns 0–4) follows FC1 and is green, B (5–9) follows
    // FC3 and is blue, and C (10–14) follows FC9 and is white.
    Expect("colours", model.Render(OneProgram("[FC1]A[FC3]B[FC9]C"), 0), R"(.GG..BBB...WW...
G..G.B..B.W..W..
G..G.BBB..W.....
GGGG.B..B.W.....
G..G.B..B.W..W..
G..G.BBB...WW...
................)");
}

// Every colour code the sign knows, each changing from the colour before it: white
// text from its options, then 0 red, 1 green, 2 yellow, 3 blue, 7 pink, 8 cyan,
// 13 black (not drawn) and 9 white again.
TEST(PanelColours, EveryFcCodeLightsItsColour)
{
    // Eight letters in 5-column cells need 40 columns. The FC13 cell, columns 30–34, stays blank.
    const auto model = Model(40, 7);
    const PanelState state =
        OneProgram("[FC0]I[FC1]I[FC2]I[FC3]I[FC7]I[FC8]I[FC13]I[FC9]I", {.colour = White});
    Expect("every_colour_code", model.Render(state, 0), R"(.RRR..GGG..YYY..BBB..PPP..CCC.......WWW.
..R....G....Y....B....P....C.........W..
..R....G....Y....B....P....C.........W..
..R....G....Y....B....P....C.........W..
..R....G....Y....B....P....C.........W..
.RRR..GGG..YYY..BBB..PPP..CCC.......WWW.
........................................)");
}

TEST(PanelColours, EachColourLightsItsDiesAtFullBrightness)
{
    // Yellow, pink, cyan and white light two or three dies at once. Yellow is red plus green, pink
    // is red plus blue, cyan is green plus blue, and white lights all three.
    const struct {
        LedColour colour;
        char letter;
        display::Rgb rgb;
    } cases[] = {{LedColour::Off, '.', {0, 0, 0}},      {LedColour::Red, 'R', {255, 0, 0}},
                 {LedColour::Green, 'G', {0, 255, 0}},  {LedColour::Yellow, 'Y', {255, 255, 0}},
                 {LedColour::Blue, 'B', {0, 0, 255}},   {LedColour::Pink, 'P', {255, 0, 255}},
                 {LedColour::Cyan, 'C', {0, 255, 255}}, {LedColour::White, 'W', {255, 255, 255}}};
    for (const auto& c : cases) {
        const display::Rgb rgb = display::LitRgb(c.colour, display::kFullBrightness);
        EXPECT_EQ(display::ColourLetter(c.colour), c.letter);
        // Comparing the channels as arrays makes a failure print all three values. The streamed
        // letter names the failing case.
        EXPECT_EQ((std::array<int, 3>{rgb.r, rgb.g, rgb.b}), (std::array<int, 3>{c.rgb.r, c.rgb.g, c.rgb.b}))
            << c.letter;
    }
}

TEST(PanelColours, UnknownMarkupIsDrawnAsTyped)
{
    const auto model = Model(30, 7);
    // FC5 is not among the codes above, so all six characters of "[FC5]x" are drawn as text in the
    // default red. Six 5-column cells fill the 30 columns.
    Expect("unknown_markup", model.Render(OneProgram("[FC5]x"), 0), R"(.RRR.RRRR..RR..RRRR..RRR......
.R...R....R..R.R.......R......
.R...RRR..R....RRR.....R.R..R.
.R...R....R.......R....R..RR..
.R...R....R..R.R..R....R..RR..
.RRR.R.....RR...RR...RRR.R..R.
..............................)");
}

TEST(PanelClock, ASecondFieldTicksOverAtTheSecondBoundary)
{
    const auto model = Model(12, 7);
    PanelState state = OneProgram("[DSS]");
    // 2026-12-13 10:20:59.400 on the sign's clock at virtual time 0.
    state.clock = {(1'797'157'200LL + 59) * 1000 + 400, 0};
    // At 500 ms the sign's clock is at 59.900 s, so it still shows 59. At 700 ms it has passed the
    // boundary (60.100 s) and shows 00.
    Expect("clock_before", model.Render(state, 500), R"(.RRRR..RR...
.R....R..R..
.RRR..R..R..
....R..RRR..
.R..R....R..
..RR...RR...
............)");
    Expect("clock_after", model.Render(state, 700), R"(...R....R...
..R.R..R.R..
..R.R..R.R..
..R.R..R.R..
..R.R..R.R..
...R....R...
............)");
}

TEST(PanelVariables, AChangedVariableShowsAtOnce)
{
    const auto model = Model(12, 7);
    PanelState state = OneProgram("[Cv3]");
    state.ramVariables[3] = {'4', '2'};
    Expect("variable_before", model.Render(state, 100), R"(...R...RR...
..RR..R..R..
.R.R.....R..
.RRRR...R...
...R...R....
...R..RRRR..
............)");
    state.ramVariables[3] = {'4', '3'};
    // The same render time shows the new value, so the variable is read on every Render rather
    // than kept from an earlier one.
    Expect("variable_after", model.Render(state, 100), R"(...R..RRRR..
..RR.....R..
.R.R...RR...
.RRRR....R..
...R..R..R..
...R...RR...
............)");
}

TEST(PanelPlayTable, StepsThroughItsProgramsByTheirSecondsAndLoops)
{
    const auto model = Model(6, 7);
    PanelState state;
    state.programs[10] = TextProgram("A", {.seconds = 1});
    state.programs[11] = TextProgram("B", {.seconds = 2});
    state.programs[12] = TextProgram("C");
    // The table holds 10 and 11 with both later fields 0, so each program plays for its own
    // seconds. Program 10 runs from 0 to 1000 ms and program 11 from 1000 to 3000 ms, then the
    // table wraps. 3200 ms is therefore program 10 again. Program 12 is not in the table and never
    // plays.
    state.ramTable = display::TableView{{10, 11}, 0, 0};
    const struct {
        long long ms;
        std::uint16_t id;
    } seconds[] = {{500, 10}, {1500, 11}, {2999, 11}, {3200, 10}};
    for (const auto& at : seconds) EXPECT_EQ(model.WhatPlays(state, at.ms).fileId, at.id) << at.ms;
    Expect("table_first", model.Render(state, 500), R"(.RR...
R..R..
R..R..
RRRR..
R..R..
R..R..
......)");
    Expect("table_second", model.Render(state, 1500), R"(RRR...
R..R..
RRR...
R..R..
R..R..
RRR...
......)");

    // Without Seconds a program plays its loops of runs (HOLD with stay 0: 1 s a run).
    state.programs[10] = TextProgram("A");
    state.programs[11] = TextProgram("B");
    // With 2 in the table's second field, each program plays for 2 s. Program 10 runs from 0 to
    // 2000 ms, program 11 from 2000 to 4000 ms, and 4100 ms is back on program 10.
    state.ramTable = display::TableView{{10, 11}, 2, 0};
    const struct {
        long long ms;
        std::uint16_t id;
    } loops[] = {{1500, 10}, {2500, 11}, {3999, 11}, {4100, 10}};
    for (const auto& at : loops) EXPECT_EQ(model.WhatPlays(state, at.ms).fileId, at.id) << at.ms;
    // The table's own seconds win over the programs'.
    state.ramTable = display::TableView{{10, 11}, 0, 3};
    EXPECT_EQ(model.WhatPlays(state, 2900).fileId, 10);
    EXPECT_EQ(model.WhatPlays(state, 3100).fileId, 11);
}

TEST(PanelPlayTable, RamTableOverFlashTableOverTheFirstProgramNotHidden)
{
    const auto model = Model(6, 7);
    PanelState state;
    state.programs[1] = TextProgram("H");
    state.programs[1].hidden = true;
    state.programs[2] = TextProgram("D");
    state.programs[3] = TextProgram("F");
    state.programs[4] = TextProgram("R");
    // Program 1 is hidden, so the default source skips it and plays program 2.
    EXPECT_EQ(model.WhatPlays(state, 0).source, PlaySource::Default);
    EXPECT_EQ(model.WhatPlays(state, 0).fileId, 2);
    state.flashTable = display::TableView{{3}, 0, 0};
    EXPECT_EQ(model.WhatPlays(state, 0).source, PlaySource::Flash);
    EXPECT_EQ(model.WhatPlays(state, 0).fileId, 3);
    state.ramTable = display::TableView{{4}, 0, 0};
    EXPECT_EQ(model.WhatPlays(state, 0).source, PlaySource::Ram);
    Expect("ram_table", model.Render(state, 0), R"(RRR...
R..R..
R..R..
RRR...
R.R...
R..R..
......)");
    // An empty RAM table still takes precedence. Nothing plays, and WhatPlays does not fall back
    // to the flash table or to the default.
    state.ramTable = display::TableView{{}, 0, 0};
    EXPECT_EQ(model.WhatPlays(state, 0).fileId, std::nullopt);
}

TEST(PanelEvents, EventModeTakesOverAndLeaves)
{
    const auto model = Model(16, 9);
    PanelState state = OneProgram("P");
    display::EventView event;
    display::WindowView window;
    window.area = {8, 8, 1, 8};
    window.asciiFont = kAscii5x7;
    window.asianFont = kAscii5x7;
    // The eighth option, 1, selects green, matching the colour list's order from the first colour
    // test, where 0 is red and 1 is green.
    window.options = {0, 0, 0, 0, 0, 0, 0, 1, 0};  // HOLD, green
    window.text = {'E'};
    event.windows.push_back(window);
    event.startFileId = 1;
    state.event = event;
    EXPECT_EQ(model.WhatPlays(state, 0).source, PlaySource::Event);
    // The program's P loses its right column (column 8). From that column on, the panel shows the
    // event window with its green E.
    Expect("event_on", model.Render(state, 0), R"(................
.....RRR.GGGG...
.....R...G......
.....R...GGG....
.....RRR.G......
.....R...G......
.....R...GGGG...
................
................)");
    state.event->flashing = display::Area{8, 8, 0, 0};
    // At 600 ms the flashing window is in its dark phase, so only the uncovered part of the P
    // remains.
    Expect("event_flash_off", model.Render(state, 600), R"(................
.....RRR........
.....R..........
.....R..........
.....RRR........
.....R..........
.....R..........
................
................)");
    state.event->flashing.reset();
    state.event->cleared = display::Area{0, 8, 0, 0};
    state.event->startFileId.reset();
    // With the left area cleared and no start file, the P is gone and only the window's E is
    // drawn.
    Expect("event_cleared", model.Render(state, 0), R"(................
.........GGGG...
.........G......
.........GGG....
.........G......
.........G......
.........GGGG...
................
................)");
    state.event.reset();
    EXPECT_EQ(model.WhatPlays(state, 0).source, PlaySource::Default);
    // With no event, the default program returns and its P is whole again, including column 8.
    Expect("event_left", model.Render(state, 0), R"(................
.....RRR........
.....R..R.......
.....R..R.......
.....RRR........
.....R..........
.....R..........
................
................)");
}

TEST(PanelDevice, PowerOffIsDark)
{
    const auto model = Model(6, 7);
    PanelState state = OneProgram("X");
    state.power = false;
    const LedFrame frame = model.Render(state, 0).frame;
    // Power off forces brightness 0 and an all-dark frame, even though program X is loaded.
    EXPECT_EQ(frame.brightness, 0);
    Expect("power_off", frame, R"(......
......
......
......
......
......
......)");
}

TEST(PanelDevice, StidShowsTheSignIdOnTheWholePanel)
{
    const auto model = Model(24, 16);
    PanelState state = OneProgram("X");
    state.shownId = 42;
    // The number 42 replaces program X and is drawn in larger digits across the 24×16 panel.
    Expect("stid", model.Render(state, 0), R"(........................
........................
........................
........................
.........R....RRRR......
........RR...R....R.....
.......R.R...R....R.....
......R..R........R.....
.....R...R......RR......
.....R...R.....R........
.....RRRRRR...R.........
.........R...R..........
.........R...R..........
.........R...RRRRRR.....
........................
........................)");
}

TEST(PanelDevice, ARunningCountdownShowsItsRemainingTime)
{
    const auto model = Model(64, 16);
    PanelState state = OneProgram("X");
    state.countdown = {true, true, 3661, 0};
    // Two seconds after a 3661 s start, 3659 s are left, which is 1 h 0 min 59 s and is drawn as
    // 01:00:59.
    Expect("countdown", model.Render(state, 2000),
           R"(................................................................
................................................................
................................................................
................................................................
...RR.......R..............RR......RR............RRRRRR...RRRR..
..R..R.....RR.............R..R....R..R...........R.......R....R.
.R....R...R.R......RR....R....R..R....R....RR....R.......R....R.
.R...RR.....R......RR....R...RR..R...RR....RR....R.......R....R.
.R..R.R.....R............R..R.R..R..R.R..........RRRRR....RRRRR.
.R.R..R.....R............R.R..R..R.R..R...............R.......R.
.RR...R.....R............RR...R..RR...R...............R.......R.
.R....R.....R......RR....R....R..R....R....RR.........R.......R.
..R..R......R......RR.....R..R....R..R.....RR....R....R......R..
...RR.....RRRRR............RR......RR.............RRRR....RRR...
................................................................
................................................................)");
}

TEST(PanelDevice, BrightnessLevelsLightInEighths)
{
    const auto model = Model(6, 7);
    PanelState state = OneProgram("X");
    const struct {
        bool automatic;
        int level;
        int eighths;
        std::uint8_t red;
    } cases[] = {{true, 0, 8, 255}, {false, 0, 1, 31}, {false, 3, 4, 127}, {false, 7, 8, 255}};
    for (const auto& c : cases) {
        state.autoBrightness = c.automatic;
        state.brightnessLevel = c.level;
        const LedFrame frame = model.Render(state, 0).frame;
        EXPECT_EQ(frame.brightness, c.eighths);
        EXPECT_EQ(display::LitRgb(LedColour::Red, frame.brightness).r, c.red);
    }
}

TEST(PanelPictures, APictureShowsAtTheTopLeftAndIsClipped)
{
    const auto model = Model(5, 3);
    PanelState state;
    auto picture = std::make_shared<display::Picture>();
    picture->width = 7;
    picture->height = 4;
    const std::uint8_t colours[][3] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                       {255, 255, 255}, {0, 0, 0},   {200, 200, 0}};
    // The colours cycle with period 6 across the 7-wide rows, so row y begins with colour 7y mod
    // 6, which is y mod 6. Rows therefore start R, G, B. The non-pure (200, 200, 0) pixel shows as
    // Y and black shows as '.'.
    for (int i = 0; i < 28; ++i) picture->rgb.insert(picture->rgb.end(), colours[i % 6], colours[i % 6] + 3);
    state.programs[200].picture = picture;
    // Only the top-left 5×3 of the 7×4 picture is drawn.
    Expect("picture", model.Render(state, 0), R"(RGBW.
GBW.Y
BW.YR)");
}

TEST(PanelText, ChineseIn16x16Glyphs)
{
    const auto model = Model(32, 16);
    // 中文 in GBK.
    Expect("chinese", model.Render(OneProgram("\xD6\xD0\xCE\xC4", {.asciiFont = kAscii8x16}), 0),
           R"(.......R..............R.........
.......R...............R........
.......R...............R........
.......R........RRRRRRRRRRRRRRR.
..RRRRRRRRRRR......R.......R....
..R....R....R......R.......R....
..R....R....R.......R.....R.....
..R....R....R.......R.....R.....
..R....R....R........R...R......
..R....R....R.........R.R.......
..RRRRRRRRRRR..........R........
..R....R....R.........R.R.......
.......R.............R...R......
.......R............R.....R.....
.......R..........RR.......RR...
.......R........RR...........RR.)");
}

TEST(PanelText, TextWiderThanThePanelStartsAtItsLeftEdge)
{
    const auto model = Model(12, 7);
    // The text is not centred. It starts at column 0, and whatever passes column 11 is cut off.
    Expect("wide", model.Render(OneProgram("Hello"), 0), R"(R..R.......R
R..R........
RRRR..RR....
R..R.R.RR...
R..R.RR.....
R..R..RR...R
............)");
}

TEST(PanelText, BraceCodesAreIconCellsWithTheirNumber)
{
    const auto model = Model(16, 7);
    Expect("icon", model.Render(OneProgram("\x80\x17"), 0), R"(....RRRRRRR.....
....R...R.R.....
....R..R..R.....
....R..R..R.....
....R.R...R.....
....R.R...R.....
....RRRRRRR.....)");
}

TEST(PanelErrors, BytesThatAreNotGbkShowTheReplacementCharacter)
{
    const auto model = Model(16, 16);
    // The invalid byte pair becomes a single replacement glyph in the 16-row ASCII font. The rest
    // of the panel stays blank.
    Expect("not_gbk", model.Render(OneProgram("\x81\x20", {.asciiFont = kAscii8x16}), 0), R"(................
................
................
.RRRRRR.........
.RR..RR.........
.R.RR.R.........
.R.RR.R.........
.RRRR.R.........
.RRR.RR.........
.RRR.RR.........
.RRRRRR.........
.RRR.RR.........
.RRR.RR.........
.RRRRRR.........
................
................)");
}

TEST(PanelErrors, AnOptionPositionOutsideTheVocabularyPlaysTheFirstEntry)
{
    const auto model = Model(12, 7);
    PanelState state = OneProgram("Hi", {.action = 0xFF, .colour = 0xFF});
    // Both out-of-range positions fall back to the first entry, so the frame matches default
    // options. The problems are listed in order, action first.
    EXPECT_EQ(model.Render(state, 0).frame, model.Render(OneProgram("Hi"), 0).frame);
    const auto problems = model.WhatPlays(state, 0).problems;
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "action position 255 is not in the vocabulary");
    EXPECT_EQ(problems[1], "colour position 255 is not in the vocabulary");
}

TEST(PanelErrors, AFontCodeOutsideTheVocabularyPlaysTheFirstFont)
{
    const auto model = Model(12, 7);
    PanelState state = OneProgram("Hi", {.asciiFont = 0x0999, .asianFont = 0x0999});
    EXPECT_EQ(model.Render(state, 0).frame, model.Render(OneProgram("Hi"), 0).frame);
    const auto problems = model.WhatPlays(state, 0).problems;
    ASSERT_FALSE(problems.empty());
    // 0x0999 is 2457 in decimal, the number the message prints. Only the first problem is checked
    // here, so the Asian font's report may follow it.
    EXPECT_EQ(problems[0], "ASCII font code 2457 is not in the vocabulary");
}

}  // namespace
