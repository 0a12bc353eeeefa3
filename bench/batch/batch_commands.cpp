/*
 * Maps each batch script command to its handler through one constant table, kept in the order
 * --help lists them, and builds the help text from that same table. The runner looks a command up
 * with FindBatchCommand and calls its run pointer with the parsed line. Session commands queue
 * answers in the BatchSession or wait. Control commands work the named control through
 * BatchControls and turn a non-empty fault string into the runner's Fail through Done. Verdict
 * entries have no handler and serve only IsVerdictCommand and the help listing, which ScriptHelp
 * builds from Listed and wraps with Wrapped.
 */
#include "bench/batch/batch_commands.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/batch/batch_controls.h"
#include "bench/batch/batch_runner.h"
#include "bench/batch/batch_session.h"

namespace batch {
namespace {

// Queues true for ok and false for cancel, to be used in order by the bench's next confirmations.
// Any other word fails the line with 2 and queues nothing.
int Answer(BatchRunner& runner, const BatchLine& line)
{
    if (line.name != "ok" && line.name != "cancel") return runner.Fail("unknown answer: " + line.name);
    runner.Session().confirmAnswers.push_back(line.name == "ok");
    return 0;
}

int File(BatchRunner& runner, const BatchLine& line)
{
    // ParseBatchLine split the path at its first space, so the name and rest are joined again with
    // one space: "file a b" queues "a b". Any further blanks were kept in rest, so "a  b" also
    // comes through as written.
    runner.Session().fileAnswers.push_back(line.rest.empty() ? line.name : line.name + " " + line.rest);
    return 0;
}

int CancelAfter(BatchRunner& runner, const BatchLine& line)
{
    const auto pages = ParseNumber(line.name);
    // Zero is accepted and means Cancel after no answered pages. A negative count, or text that is
    // no number, fails the line.
    if (!pages || *pages < 0) return runner.Fail("unknown page count: " + line.name);
    runner.Session().cancelAfterPages.push_back(*pages);
    return 0;
}

int Sleep(BatchRunner& runner, const BatchLine& line)
{
    const auto ms = ParseNumber(line.name);
    if (!ms) return runner.Fail("unknown time: " + line.name);
    // The wait goes through RunFor, so the window keeps handling its events for that time instead
    // of the script simply stalling.
    runner.Controls().RunFor(*ms);
    return 0;
}

// An action's own fault line, or 0.
int Done(BatchRunner& runner, const std::string& fault) { return fault.empty() ? 0 : runner.Fail(fault); }

int Set(BatchRunner& runner, const BatchLine& line)
{
    // The whole rest of the line, inner spaces included, is the text, so an empty rest sets empty
    // text.
    return Done(runner, runner.Controls().Set(line.name, line.rest));
}

int Choose(BatchRunner& runner, const BatchLine& line)
{
    // No index is given, so the control picks the item by its text alone.
    return Done(runner, runner.Controls().Choose(line.name, line.rest, std::nullopt));
}

int Index(BatchRunner& runner, const BatchLine& line)
{
    // The rest must be a whole number. It is handed on twice: once as the parsed index and once as
    // raw text for the control's own error line.
    const auto index = ParseNumber(line.rest);
    if (!index) return runner.Fail("unknown item: " + line.rest + " in " + line.name);
    return Done(runner, runner.Controls().Choose(line.name, line.rest, index));
}

int Tick(BatchRunner& runner, const BatchLine& line)
{
    return Done(runner, runner.Controls().Tick(line.name, true));
}

int Untick(BatchRunner& runner, const BatchLine& line)
{
    return Done(runner, runner.Controls().Tick(line.name, false));
}

int Click(BatchRunner& runner, const BatchLine& line)
{
    BatchControls& controls = runner.Controls();
    // A failed click returns 2 at once, so nothing pending runs and no view is printed.
    if (const int result = Done(runner, controls.Click(line.name)); result != 0) return result;
    // The click may only queue work. Running it here lets the protocol view show the exchange the
    // click started before View is read.
    controls.RunPending();
    if (const auto view = controls.View()) runner.Print("[VIEW] " + *view);
    return 0;
}

// The row (and for a cell the column and its text) a grid line names, within the grid.
struct GridPlace {
    int row = 0;
    int column = 0;
    // What follows the column on a cell line, with one separating blank dropped. It stays empty
    // for a row line.
    std::string text;
};

// Reads "ROW" or, for a cell, "ROW COLUMN TEXT" from the rest. Each number is checked against
// GridSize (rows first, columns second), so SelectRow and SetCell only get places inside the grid,
// as BatchControls requires. For example, on a 3x4 grid the rest "2 5 x" passes row 2 and fails at
// column 5. The result is 0 or the runner's Fail.
int ReadGridPlace(BatchRunner& runner, const BatchLine& line, bool cell, GridPlace& place)
{
    const auto size = runner.Controls().GridSize(line.name);
    if (!size) return runner.Fail("not a grid: " + line.name);
    std::istringstream fields(line.rest);
    std::string rowText;
    fields >> rowText;
    const auto row = ParseNumber(rowText);
    if (!row || *row < 0 || *row >= size->first)
        return runner.Fail("unknown item: row " + rowText + " in " + line.name);
    place.row = *row;
    if (!cell) return 0;
    std::string columnText;
    fields >> columnText;
    const auto column = ParseNumber(columnText);
    if (!column || *column < 0 || *column >= size->second)
        return runner.Fail("unknown item: column " + columnText + " in " + line.name);
    place.column = *column;
    std::getline(fields, place.text);
    // Only the first blank after the column is removed: "1 2  a" leaves the text " a".
    if (!place.text.empty() && place.text.front() == ' ') place.text.erase(0, 1);
    return 0;
}

int Cell(BatchRunner& runner, const BatchLine& line)
{
    GridPlace place;
    if (const int result = ReadGridPlace(runner, line, true, place); result != 0) return result;
    runner.Controls().SetCell(line.name, place.row, place.column, place.text);
    return 0;
}

int Select(BatchRunner& runner, const BatchLine& line)
{
    GridPlace place;
    if (const int result = ReadGridPlace(runner, line, false, place); result != 0) return result;
    runner.Controls().SelectRow(line.name, place.row);
    return 0;
}

int Show(BatchRunner& runner, const BatchLine& line)
{
    // A control with no value still prints "NAME=" with nothing after it.
    runner.Print(line.name + "=" + runner.Controls().Value(line.name).value_or(""));
    return 0;
}

int Grid(BatchRunner& runner, const BatchLine& line)
{
    const auto size = runner.Controls().GridSize(line.name);
    if (!size) return runner.Fail("not a grid: " + line.name);
    // Prints one line for each row, such as "G[0]=a<tab>b". A row the control cannot give prints
    // as empty.
    for (int row = 0; row < size->first; ++row) {
        runner.Print(line.name + "[" + std::to_string(row) +
                     "]=" + runner.Controls().GridRow(line.name, row).value_or(""));
    }
    return 0;
}

int Visible(BatchRunner& runner, const BatchLine& line)
{
    runner.Print(line.name + ".visible=" + (runner.Controls().Visible(line.name) ? "1" : "0"));
    return 0;
}

using enum CommandKind;

// In the order --help lists them.
constexpr BatchCommand kCommands[] = {
    {"set", Control, "", Set},
    {"choose", Control, "", Choose},
    {"index", Control, "", Index},
    {"tick", Control, "", Tick},
    {"untick", Control, "", Untick},
    {"click", Control, "", Click},
    {"cell", Control, "", Cell},
    {"select", Control, "", Select},
    {"answer", Session, "ok|cancel", Answer},
    {"file", Session, "PATH", File},
    {"show", Control, "", Show},
    {"grid", Control, "", Grid},
    {"visible", Control, "", Visible},
    {"cancel", Session, "N", CancelAfter},
    {"sleep", Session, "MS", Sleep},
    {"case", Verdict, "NAME", nullptr},
    {"expect", Verdict, "NAME TEXT", nullptr},
    {"expect-grid", Verdict, "NAME ROW TEXT", nullptr},
    {"expect-reply", Verdict, "HEX (** for any byte)", nullptr},
    {"expect-status", Verdict, "XX", nullptr},
    {"expect-check", Verdict, "good|bad", nullptr},
    {"expect-box", Verdict, "TEXT", nullptr},
    {"expect-silence", Verdict, "", nullptr},
    {"allow-failures", Verdict, "", nullptr},
};

// "set, choose, ..., sleep MS": the commands of one kind with their arguments.
std::string Listed(bool verdicts)
{
    std::string text;
    for (const BatchCommand& command : kCommands) {
        // Keeps the entries whose kind matches: with verdicts false, Session and Control commands
        // are listed together in table order.
        if ((command.kind == Verdict) != verdicts) continue;
        if (!text.empty()) text += ", ";
        text += command.name;
        if (!command.argument.empty()) text += " " + std::string(command.argument);
    }
    return text;
}

// Greedy wrap; a parenthesis ("([BOX] ...)", "(** for any byte)") stays on one line.
std::string Wrapped(const std::string& text, std::size_t width)
{
    // The first pass splits the text at blanks outside parentheses, so "(** for any byte)" counts
    // as one word. The second pass packs those words into lines.
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ' ' && depth == 0) {
            words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(std::move(word));
    std::string out;
    std::size_t column = 0;
    for (const std::string& next : words) {
        // A word starts a new line when it, plus its separating blank, would pass the width. With
        // width 10, column 7 and a 3-letter word, 7+1+3=11 > 10, so the word breaks onto a new
        // line. A word longer than the width still goes alone on its own line.
        if (column > 0 && column + 1 + next.size() > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += next;
        column += next.size();
    }
    // The result always ends in a newline, so it can sit between other help paragraphs.
    return out + '\n';
}

}  // namespace

std::span<const BatchCommand> BatchCommands() { return kCommands; }

const BatchCommand* FindBatchCommand(std::string_view name)
{
    // This is a linear search. Every name in the table is distinct, so the first match is the only
    // one.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const BatchCommand& command) { return command.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

bool IsVerdictCommand(const std::string& command)
{
    const BatchCommand* found = FindBatchCommand(command);
    // An unknown name is not a verdict. A misspelled verdict line is therefore handed to the
    // runner, which fails it as an unknown command.
    return found && found->kind == Verdict;
}

std::string ScriptHelp()
{
    // Output lines are at most 78 characters, unless a single word or parenthesis is longer.
    return Wrapped("A batch script has one action a line, by control name: " + Listed(false) +
                       "; # starts a comment. Monitor lines, boxes ([BOX] ...) and the protocol view "
                       "after each click ([VIEW] ...) are printed. Verdict lines judge the run: " +
                       Listed(true) +
                       ". A failed one prints [FAIL] line N: expected ..., got ...; so does an exchange "
                       "without a reply, a reply with a wrong check or a status other than 00, a frame "
                       "the bench did not send or a stopped transfer, unless the case allows failures. "
                       "With --junit every script is judged, verdict lines or not.",
                   78);
}

}  // namespace batch
