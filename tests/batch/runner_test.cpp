/*
 * Exercises the batch runner and suite against PanelControls, an in-memory panel that records
 * every action into `done`, `waits` and `printed` so tests can compare them with exact lists. A
 * fresh BatchRunner is built over the panel and a BatchSession whose print callback fills
 * `printed`. RunLine returns 0 for a line that ran and 2 for one it refused, and LastError then
 * holds the reason. The last test hands script files to BatchSuite; each click feeds an exchange
 * to the listener the suite installed, and the suite's per-case results and totals are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/batch/batch_controls.h"
#include "bench/batch/batch_runner.h"
#include "bench/batch/batch_session.h"
#include "bench/batch/batch_suite.h"
#include "tests/support/temp_dir.h"

// The runner and the suite over a panel of named controls held in memory: how lines
// are read, refused and judged, with no window behind them.
namespace {

// Edits by name, one grid, a button that runs what a test gives it; every action is
// noted.
class PanelControls : public batch::BatchControls {
public:
    // Edit5 starts as "x"; the NUL-byte test relies on it staying "x", and the suite's "expect
    // Edit5 x" relies on it too.
    std::map<std::string, std::string> edits = {{"Edit5", "x"}};
    std::vector<std::vector<std::string>> grid = {{"a", "b"}, {"c", "d"}};
    std::function<void()> onClick;
    std::vector<std::string> done;
    std::vector<int> waits;
    ExchangeListener listener;
    bool timeTicked = false;

    bool Has(const std::string& name) const override
    {
        // Only Edit5, Grid and Button exist, so any other name, including the empty one from a
        // bare "show", is an unknown control.
        return edits.count(name) > 0 || name == "Grid" || name == "Button";
    }
    std::optional<std::string> Value(const std::string& name) const override
    {
        if (const auto edit = edits.find(name); edit != edits.end()) return edit->second;
        // A control that is not an edit reports its own name as its value; an unknown name gives
        // nullopt.
        return Has(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    // Grid is the only hidden control, so "visible Grid" prints "Grid.visible=0".
    bool Visible(const std::string& name) const override { return name != "Grid"; }
    std::optional<std::pair<int, int>> GridSize(const std::string& name) const override
    {
        if (name != "Grid") return std::nullopt;
        // The size is rows by a fixed two columns, so with two rows a cell in row 2 is out of
        // range.
        return std::pair(static_cast<int>(grid.size()), 2);
    }
    std::optional<std::string> GridRow(const std::string& name, int row) const override
    {
        if (name != "Grid" || row < 0 || row >= static_cast<int>(grid.size())) return std::nullopt;
        // A row reads as its two cells joined by a tab, which is how the runner's "grid" output
        // shows it.
        return grid[static_cast<std::size_t>(row)][0] + "\t" + grid[static_cast<std::size_t>(row)][1];
    }
    std::string Set(const std::string& name, const std::string& text) override
    {
        // Only entries of `edits` accept text; this refusal is the "not an edit: Grid" case.
        if (!edits.count(name)) return "not an edit: " + name;
        edits[name] = text;
        return {};
    }
    std::string Choose(const std::string& name, const std::string& item, std::optional<int> index) override
    {
        // "#n" is added only when an index is given, so "index Edit5 -1" is recorded as "choose
        // Edit5 -1 #-1".
        done.push_back("choose " + name + " " + item + (index ? " #" + std::to_string(*index) : ""));
        return {};
    }
    // Every tick is refused, because the panel has no check boxes.
    std::string Tick(const std::string& name, bool) override { return "not a check box: " + name; }
    std::string Click(const std::string& name) override
    {
        if (name != "Button") return "not clickable: " + name;
        done.push_back("click");
        // A test can use onClick to throw, or to deliver an exchange while the click is still
        // running.
        if (onClick) onClick();
        return {};
    }
    void SelectRow(const std::string&, int row) override { done.push_back("select " + std::to_string(row)); }
    void SetCell(const std::string&, int row, int column, const std::string& text) override
    {
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
    std::optional<std::string> View() const override { return "7E 01"; }
    // The listener is kept so that Exchange can reach it; the suite test expects it to be empty
    // again once the suite ends.
    void WatchExchanges(ExchangeListener next) override { listener = std::move(next); }
    bool TimeTicked() const override { return timeTicked; }
    void RunPending() override { done.push_back("events"); }
    void RunFor(int ms) override { waits.push_back(ms); }
    void ShowError(const std::string& text) override { done.push_back("error box: " + text); }

    void Exchange(std::vector<std::uint8_t> reply)
    {
        // The sent bytes are fixed, and only the reply varies between calls; if no one is
        // listening, the record is dropped.
        links::ExchangeRecord record;
        record.sent = {0x7E, 0x01};
        record.reply = std::move(reply);
        if (listener) listener(record);
    }
};

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest()
    {
        // Everything the session prints is captured, so tests can compare whole lines.
        session.print = [this](const std::string& line) { printed.push_back(line); };
    }

    PanelControls panel;
    batch::BatchSession session;
    std::vector<std::string> printed;
};

TEST_F(RunnerTest, EachLineRunsOrIsRefusedWithTheLineThatSaysWhy)
{
    struct Case {
        const char* line;
        int status;
        std::string said;  // the printed line (the last one), or empty
    };
    const Case cases[] = {
        {"# nothing", 0, ""},
        {"jump Edit5", 2, "unknown command: jump"},
        {"expect Edit5 x", 2, "unknown command: expect"},
        {"set Nothing a", 2, "unknown control: Nothing"},
        {"show", 2, "unknown control: "},
        {"set Grid 1", 2, "not an edit: Grid"},
        {"tick Edit5", 2, "not a check box: Edit5"},
        {"click Edit5", 2, "not clickable: Edit5"},
        {"index Edit5 two", 2, "unknown item: two in Edit5"},
        {"cell Edit5 0 0 z", 2, "not a grid: Edit5"},
        {"cell Grid 2 0 z", 2, "unknown item: row 2 in Grid"},
        {"cell Grid 1 x z", 2, "unknown item: column x in Grid"},
        {"select Grid -1", 2, "unknown item: row -1 in Grid"},
        {"grid Edit5", 2, "not a grid: Edit5"},
        {"answer maybe", 2, "unknown answer: maybe"},
        {"cancel two", 2, "unknown page count: two"},
        {"cancel -1", 2, "unknown page count: -1"},
        {"sleep soon", 2, "unknown time: soon"},
        {"show Edit5", 0, "Edit5=x"},
        {"visible Grid", 0, "Grid.visible=0"},
    };
    // Each case gets a new runner, so an earlier case's LastError cannot leak into the next.
    for (const Case& c : cases) {
        printed.clear();
        batch::BatchRunner runner(panel, session);
        // The place prefix is expected only on refused lines; "show Edit5" and "visible Grid"
        // print without it.
        runner.SetPlace("a.txt:3: ");
        EXPECT_EQ(runner.RunLine(c.line), c.status) << c.line;
        if (c.said.empty()) continue;
        ASSERT_FALSE(printed.empty()) << c.line;
        EXPECT_EQ(printed.back(), (c.status == 2 ? "a.txt:3: " : "") + c.said) << c.line;
        if (c.status == 2) {
            // LastError holds the bare reason, without the place prefix.
            EXPECT_EQ(runner.LastError(), c.said);
        }
    }
}

TEST_F(RunnerTest, ALineWithANulByteIsRefusedWhole)
{
    batch::BatchRunner runner(panel, session);
    // The explicit length of 15 keeps the NUL byte. "set Edit5 ab" is 12 characters, so the NUL
    // sits at 1-based column 13.
    EXPECT_EQ(runner.RunLine(std::string("set Edit5 ab\0cd", 15)), 2);
    EXPECT_EQ(runner.LastError(), "a NUL byte at column 13: the line is refused");
    // The whole line is refused, so not even the part before the NUL reaches the edit.
    EXPECT_EQ(panel.edits["Edit5"], "x");
}

TEST_F(RunnerTest, ActionsReachTheControlsAndAnswersTheSession)
{
    batch::BatchRunner runner(panel, session);
    const char* lines[] = {"set Edit5 two  words ",
                           "choose Edit5 Var-ROM 3",
                           "index Edit5 -1",
                           "cell Grid 1 1 new text",
                           "select Grid 1",
                           "click Button",
                           "grid Grid",
                           "answer cancel",
                           "file /tmp/a b.txt",
                           "cancel 2",
                           "sleep 25",
                           "sleep -5"};
    for (const char* line : lines) ASSERT_EQ(runner.RunLine(line), 0) << line;
    // Everything after the control name is taken as the text, keeping the doubled space and the
    // trailing space.
    EXPECT_EQ(panel.edits["Edit5"], "two  words ");
    // Traced line by line: set gives events; choose gives its record and events; index gives its
    // record and events; cell gives events only; select gives "select 1" and events; click gives
    // click and two events; grid gives one events. Answer, file, cancel and sleep add nothing.
    const std::vector<std::string> done = {"events",   "choose Edit5 Var-ROM 3",
                                           "events",   "choose Edit5 -1 #-1",
                                           "events",   "events",
                                           "select 1", "events",
                                           "click",    "events",
                                           "events",   "events"};
    EXPECT_EQ(panel.done, done) << "events run after each control's line, and once more after a click";
    // The view line comes from the click, and the two grid rows come from "grid Grid", with the
    // cell already changed.
    const std::vector<std::string> shown = {"[VIEW] 7E 01", "Grid[0]=a\tb", "Grid[1]=c\tnew text"};
    EXPECT_EQ(printed, shown);
    // "answer cancel" is queued as a false confirmation.
    EXPECT_EQ(session.confirmAnswers, std::deque<bool>{false});
    EXPECT_EQ(session.fileAnswers, std::deque<std::string>{"/tmp/a b.txt"});
    EXPECT_EQ(session.cancelAfterPages, std::deque<long long>{2});
    // Negative sleeps are passed to RunFor unchanged, not refused.
    EXPECT_EQ(panel.waits, (std::vector<int>{25, -5})) << "a sleep waits through the window's own events";
}

TEST_F(RunnerTest, AnErrorEscapingAHandlerShowsItsBoxAndTheScriptGoesOn)
{
    panel.onClick = [] { throw std::runtime_error("cannot open the port"); };
    batch::BatchRunner runner(panel, session);
    EXPECT_EQ(runner.RunLine("click Button"), 0);
    // The exception is caught and shown in the error box, and the line still counts as run. Only
    // one "events" follows, not the two a normal click gives.
    const std::vector<std::string> done = {"click", "error box: cannot open the port", "events"};
    EXPECT_EQ(panel.done, done);
}

// Exchanges come while a click runs; the suite judges them case by case.
TEST_F(RunnerTest, TheSuiteJudgesTheExchangesEachClickBrings)
{
    // The only reply that carries data; the next two clicks bring empty replies.
    const std::vector<std::uint8_t> good = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x05, 0x4E,
                                            0x4F, 0x4E, 0x45, 0x00, 0x5D, 0xD6, 0x7E};
    // Each click consumes the front reply, so the three clicks of the script meet the three
    // replies in order.
    std::vector<std::vector<std::uint8_t>> replies = {good, {}, {}};
    panel.onClick = [&] {
        panel.Exchange(replies.front());
        replies.erase(replies.begin());
    };
    // With the time flag set, each empty reply prints "[TIME] no reply", which is checked as two
    // lines further down.
    panel.timeTicked = true;
    testsupport::TempDir dir;
    testsupport::WriteTextFile(dir.File("s.txt"),
                               "case answered\nclick Button\nexpect-status 00\n"
                               "case silent\nclick Button\nexpect Edit5 x\n"
                               "case meant silent\nclick Button\nexpect-silence\n");
    batch::BatchSuite suite(panel, session);
    // The missing file is the second result, and the 1 returned follows from at least one failure.
    EXPECT_EQ(suite.Run({dir.File("s.txt"), dir.File("missing.txt")}), 1);
    EXPECT_TRUE(suite.Judged());
    ASSERT_EQ(suite.Results().size(), 2u);
    const auto& cases = suite.Results()[0].cases;
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_TRUE(cases[0].Passed());
    EXPECT_EQ(cases[1].failures, std::vector<std::string>{"line 5: expected a reply, got none"});
    EXPECT_TRUE(cases[2].Passed());
    EXPECT_EQ(suite.Results()[1].cases[0].error, "cannot read the script " + dir.File("missing.txt"));
    EXPECT_EQ(suite.Totals().exchanges, 3);
    EXPECT_EQ(suite.Totals().replies, 1);
    EXPECT_EQ(suite.Totals().silences, 2);
    // Two failures are counted: the silent case and the unreadable script.
    EXPECT_EQ(suite.Totals().failed, 2);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "[TIME] no reply"), 2);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "[CASE] silent: failed"), printed.end());
    EXPECT_FALSE(panel.listener) << "the suite stops listening when it ends";
}

}  // namespace
