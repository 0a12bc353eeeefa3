/*
 * Runs a list of batch scripts against the window and judges them case by case. BatchSuite::Run
 * watches the window's exchanges for the whole run, counts them into totals and forwards each one
 * to the CaseRun judging the current script. A script with verdict lines, or every script when
 * judgeEvery is set, goes through CaseRun; the others run line by line with a BatchRunner until
 * their first error. CaseRun wraps the session's print to record output and spot boxes and stopped
 * transfers. It holds each exchange failure as Pending until an expect line accepts it or the next
 * action line settles it. RunBatchScripts then prints the summary and writes the JUnit report.
 */
#include "bench/batch/batch_suite.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "bench/batch/batch_commands.h"
#include "bench/batch/batch_controls.h"
#include "bench/batch/batch_line.h"
#include "bench/batch/batch_runner.h"
#include "bench/batch/batch_session.h"
#include "bench/batch/batch_verdicts.h"
#include "bench/links/exchange_record.h"
#include "platform/atomic_file.h"

namespace batch {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A reply that reached its closing 7E (a dropped link leaves one without).
bool Complete(const links::ExchangeRecord& record)
{
    // A one-byte reply is never complete, even when that byte is 7E.
    return record.reply.size() >= 2 && record.reply.back() == 0x7E;
}

// HexPairs is given a one-element span over the byte.
std::string TwoDigits(std::uint8_t byte) { return HexPairs(std::span(&byte, 1)); }

// A reply's check field as received: "68 CF".
std::string CheckText(const links::ReplyCheck& check)
{
    // The received check is split high byte first.
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(check.received >> 8),
                                  static_cast<std::uint8_t>(check.received)};
    return HexPairs(bytes);
}

// A failure seen during an action line, held until the next action line or the
// case's end: an expect line right after it may accept it.
struct Pending {
    enum class Kind { Silence, Status, Check, Transfer, NotSent };
    int line = 0;
    std::string text;
    Kind kind = Kind::Transfer;
    // Holds the exchange counter at the moment of the failure, so Accept only matches the failure
    // of the latest exchange.
    int exchange = -1;  // the exchange it is about, or -1
    // Holds the box counter in the same way. A [STOP] line stores -1 here.
    int box = -1;       // the box it is about, or -1
};

// One script judged case by case.
class CaseRun {
public:
    // The runner shares these controls and this session, so its prints pass through the wrapper
    // that Run installs.
    CaseRun(BatchControls& controls, BatchSession& session, const std::string& name)
        : controls_(controls), session_(session), runner_(controls, session)
    {
        script_.name = name;
    }

    // The script's exit status: 0, 1 (a case failed) or 2 (a script error).
    int Run(const std::vector<std::string>& lines)
    {
        const auto started = Clock::now();
        // The session's print is swapped for one that first records the line in the current case
        // through Observe, then passes it on. The original is put back after the last line.
        const std::function<void(const std::string&)> print = session_.print;
        session_.print = [this, print](const std::string& line) {
            Observe(line);
            if (print) print(line);
        };

        // Whether any case line exists decides whether the opening lines show as a case of their
        // own.
        const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return ParseBatchLine(l).command == "case";
        });
        // Lines before the first case set the script up; they show as a case of their
        // own only when they fail. A script without cases is one case.
        Begin(script_.name, lines, 0, !named);
        int status = 0;
        // The loop stops at the first non-zero status. End still records the case in which it
        // stopped.
        for (std::size_t i = 0; i < lines.size() && status == 0; ++i) {
            lineNumber_ = static_cast<int>(i) + 1;
            runner_.SetPlace(script_.name + ":" + std::to_string(lineNumber_) + ": ");
            const BatchLine line = ParseBatchLine(lines[i]);
            // A line with a NUL byte is the runner's to refuse, whatever its command.
            if (lines[i].find('\0') == std::string::npos) {
                // Blank and comment lines are passed over without settling anything pending.
                if (line.command.empty()) continue;
                // A case line ends the previous case, settling its pending failures, and opens the
                // next one, named by the line's text after the command.
                if (line.command == "case") {
                    End();
                    Begin(TextAfterCommand(lines[i]), lines, i + 1, true);
                    continue;
                }
                // Once a case has failed, its remaining lines are skipped until the next case
                // line. allow-failures lines are read ahead by Begin and never run.
                if (skipping_ || line.command == "allow-failures") continue;
                // Verdict lines are judged here and never reach the runner.
                if (IsVerdictCommand(line.command)) {
                    Judge(line, TextAfterCommand(lines[i]));
                    continue;
                }
                // An action line first settles what the previous action left pending. If that
                // fails the case, this line is skipped.
                if (Settle()) continue;
            }
            // 2 means a script error (unknown command, control or item, or a NUL byte) and ends
            // the whole script.
            if (runner_.RunLine(lines[i]) == 2) {
                current_.error = "line " + std::to_string(lineNumber_) + ": " + runner_.LastError();
                show_ = true;
                status = 2;
            } else if (!session_.stopped.empty()) {
                Settle();
                current_.error = "line " + std::to_string(lineNumber_) + ": " + session_.stopped;
                show_ = true;
                status = 1;
            }
        }
        End();
        session_.print = print;
        script_.seconds = SecondsSince(started);
        // A script error or stop outranks case results. Otherwise the status is 1 when any
        // recorded case did not pass.
        if (status != 0) return status;
        const bool failed = std::any_of(script_.cases.begin(), script_.cases.end(),
                                        [](const CaseResult& c) { return !c.Passed(); });
        return failed ? 1 : 0;
    }

    // Moves the result out, so it is meant to be taken once, after Run.
    ScriptResult TakeResult() { return std::move(script_); }

    void OnExchange(const links::ExchangeRecord& record)
    {
        // Refused exchanges are ignored completely: they are neither counted nor kept as the last
        // exchange.
        if (record.refused) return;
        // Every other exchange becomes the one expect lines read, even under allow-failures, which
        // only turns off failure detection below.
        last_ = record;
        ++exchanges_;
        if (allowFailures_) return;
        if (record.notSent) {
            // The bench refused the frame itself: no sign was asked, so this is no silence.
            pending_.push_back({lineNumber_,
                                "expected the frame sent, got it refused by the bench (not sent)",
                                Pending::Kind::NotSent, exchanges_, -1});
        } else if (!record.Answered()) {
            pending_.push_back(
                {lineNumber_, "expected a reply, got none", Pending::Kind::Silence, exchanges_, -1});
        } else if (!Complete(record)) {
            // A reply without its end is filed as Silence, so expect-silence, or a failing
            // expect-reply or expect-status on this exchange, accepts it.
            pending_.push_back({lineNumber_,
                                "expected a whole reply, got " + std::to_string(record.reply.size()) +
                                    " bytes without its end",
                                Pending::Kind::Silence, exchanges_, -1});
        } else {
            // A complete reply can queue both a check failure and a status failure for the same
            // exchange.
            if (const auto check = record.Check(); check && !check->Good()) {
                pending_.push_back({lineNumber_,
                                    "expected a reply with a good check, got " + CheckText(*check),
                                    Pending::Kind::Check, exchanges_, -1});
            }
            // Status 02 is how a sign says a listing of programs has no more to list.
            if (const auto status = record.Status();
                status && *status != 0 && !EndsProgramListing(record.sent, record.reply)) {
                pending_.push_back({lineNumber_, "expected status 00, got " + TwoDigits(*status),
                                    Pending::Kind::Status, exchanges_, -1});
            }
        }
    }

private:
    // Resets the state kept for each case and scans ahead to the next case line for
    // allow-failures, so that line counts for the whole case wherever it appears. show is false
    // only for the setup lines before the first case of a script that has cases. exchanges_,
    // boxes_, last_ and lastBox_ are not reset, so a case's first expect line still sees the
    // previous case's last exchange or box.
    void Begin(const std::string& name, const std::vector<std::string>& lines, std::size_t from, bool show)
    {
        current_ = CaseResult{};
        current_.name = name;
        show_ = show;
        skipping_ = false;
        pending_.clear();
        allowFailures_ = false;
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string command = ParseBatchLine(lines[i]).command;
            if (command == "case") break;
            if (command == "allow-failures") allowFailures_ = true;
        }
        // Answers a failed case queued and never used must not reach the next one.
        session_.confirmAnswers.clear();
        session_.fileAnswers.clear();
        session_.cancelAfterPages.clear();
        started_ = Clock::now();
        if (show_) Print("[CASE] " + name);
    }

    void End()
    {
        // Pending failures are settled before deciding whether the case passed.
        Settle();
        current_.seconds = SecondsSince(started_);
        if (!current_.Passed()) show_ = true;
        // A passing case that was not shown, such as successful setup lines, leaves no result and
        // prints nothing.
        if (!show_) return;
        Print("[CASE] " + current_.name + (current_.Passed() ? ": passed" : ": failed"));
        script_.cases.push_back(current_);
    }

    // Turns what is pending into failures; true when the case has failed.
    bool Settle()
    {
        for (const Pending& pending : pending_) Fail(pending.line, pending.text);
        pending_.clear();
        return skipping_;
    }

    void Fail(int line, const std::string& text)
    {
        const std::string failure = "line " + std::to_string(line) + ": " + text;
        current_.failures.push_back(failure);
        Print("[FAIL] " + failure);
        // Every failure sets skipping_, so the rest of the case's action and verdict lines are
        // passed over.
        skipping_ = true;
    }

    void Print(const std::string& line)
    {
        // This goes through the wrapped print, so CaseRun's own [CASE] and [FAIL] lines also land
        // in the case's output.
        if (session_.print) session_.print(line);
    }

    // Every printed line belongs to the case; boxes and stopped transfers are facts.
    void Observe(const std::string& line)
    {
        // A [BOX] line sets lastBox_ for expect-box and counts the box. A box starting with "Error
        // in" also queues a Transfer failure tied to that box's number.
        current_.output.push_back(line);
        if (line.rfind("[BOX] ", 0) == 0) {
            lastBox_ = line.substr(6);
            ++boxes_;
            if (!allowFailures_ && lastBox_->rfind("Error in", 0) == 0) {
                pending_.push_back({lineNumber_, "expected the transfer to end, got " + *lastBox_,
                                    Pending::Kind::Transfer, -1, boxes_});
            }
        } else if (line.rfind("[STOP]: ", 0) == 0 && !allowFailures_) {
            // A [STOP] line is tied to no box (-1), so Accept can never remove it, since it
            // requires p.box > 0.
            pending_.push_back(
                {lineNumber_, "expected the transfer to end, got " + line, Pending::Kind::Transfer, -1, -1});
        }
    }

    // An expect line that checks what an exchange's failure is about takes its place:
    // when it holds, the exchange was meant to go so; when not, its own failure says more.
    void Accept(Pending::Kind kind)
    {
        // Only the failure of the latest exchange, or for Transfer the latest box, is removed;
        // older ones still settle. For example, if exchanges 3 and 4 were both silent,
        // expect-silence removes only the failure for exchange 4.
        std::erase_if(pending_, [&](const Pending& p) {
            if (p.kind != kind) return false;
            return kind == Pending::Kind::Transfer ? p.box == boxes_ && p.box > 0 : p.exchange == exchanges_;
        });
    }

    // Each branch fills expected and got. A line that holds leaves the pending failures as they
    // were, apart from what Accept removed. A line that does not hold settles the pending failures
    // first, so they are listed before its own failure.
    void Judge(const BatchLine& line, const std::string& text)
    {
        const std::string& command = line.command;
        std::string expected;
        std::string got;
        bool holds = false;
        if (command == "expect" || command == "expect-grid") {
            if (line.name.empty() || !controls_.Has(line.name)) {
                expected = "control " + line.name;
                got = "none";
            } else if (command == "expect") {
                expected = line.name + "=" + line.rest;
                got = line.name + "=" + controls_.Value(line.name).value_or("");
                holds = expected == got;
            } else {
                // The rest is the row followed by the expected cells. The row text is kept as
                // written for the message, and a row that is no number or has no such row gives
                // "no row".
                const auto space = line.rest.find(' ');
                const std::string rowText = line.rest.substr(0, space);
                const std::string cells =
                    space == std::string::npos ? std::string() : line.rest.substr(space + 1);
                const auto row = ParseNumber(rowText);
                const auto shown = row ? controls_.GridRow(line.name, *row) : std::nullopt;
                expected = line.name + "[" + rowText + "]=" + cells;
                got = shown ? line.name + "[" + rowText + "]=" + *shown : "no row " + rowText;
                holds = shown && *shown == cells;
            }
        } else if (command == "expect-reply") {
            const auto pattern = ParseReplyPattern(text);
            if (!pattern) {
                return Malformed(command, text, "byte pairs separated by blanks, ** for any byte");
            }
            expected = "reply " + text;
            got = Got();
            holds = last_ && ReplyStartsWith(last_->reply, *pattern);
            // A pattern that reaches the status byte checks the status too.
            if (pattern->size() > 10 && (*pattern)[10]) Accept(Pending::Kind::Status);
            // The silence failure is taken over only when the reply does not match, because this
            // line's own failure then says what came instead.
            if (!holds) Accept(Pending::Kind::Silence);
        } else if (command == "expect-status") {
            const auto pattern = ParseReplyPattern(line.name);
            // Exactly one byte, and one with a value, so a wildcard cannot stand for the status.
            if (!pattern || pattern->size() != 1 || !(*pattern)[0]) {
                return Malformed(command, line.name, "one byte in two hex digits");
            }
            expected = "status " + line.name;
            const auto status = last_ ? last_->Status() : std::nullopt;
            got = !last_ || last_->notSent || !last_->Answered() ? Got()
                  : status                                       ? "status " + TwoDigits(*status)
                                                                 : "no status";
            holds = status && !last_->notSent && *status == *(*pattern)[0];
            // The status failure is taken over whether or not the line holds. When it does not
            // hold, this line's failure replaces it.
            Accept(Pending::Kind::Status);
            if (!holds) Accept(Pending::Kind::Silence);
        } else if (command == "expect-check") {
            const std::string& want = line.name;
            if (want != "good" && want != "bad") return Malformed(command, want, "good or bad");
            // A frame the bench refused has no check to judge.
            const auto check = last_ && !last_->notSent ? last_->Check() : std::nullopt;
            expected = "a reply with a " + want + " check";
            got = !check ? Got() : (check->Good() ? "a good check " : "a bad check ") + CheckText(*check);
            holds = check && check->Good() == (want == "good");
            Accept(Pending::Kind::Check);
            if (!holds) Accept(Pending::Kind::Silence);
        } else if (command == "expect-box") {
            expected = "box " + text;
            got = lastBox_ ? "box " + *lastBox_ : "no box";
            holds = lastBox_ && *lastBox_ == text;
            // Only the latest box's Transfer failure is taken over, whatever the comparison gives.
            // A [STOP] failure stays.
            Accept(Pending::Kind::Transfer);
        } else if (command == "expect-silence") {
            expected = "no reply";
            got = Got();
            // A refused frame is not silence: no sign was asked.
            holds = last_ && !last_->notSent && !last_->Answered();
            Accept(Pending::Kind::Silence);
        }
        if (holds) return;
        Settle();
        Fail(lineNumber_, "expected " + expected + ", got " + got);
    }

    // What the last exchange came to, for an expect line that did not hold.
    std::string Got() const
    {
        // Goes from no exchange, to a refused frame, to the reply bytes or no reply.
        if (!last_) return "no exchange";
        if (last_->notSent) return "no frame sent (the bench refused it)";
        return last_->Answered() ? "reply " + HexPairs(last_->reply) : "no reply";
    }

    // A verdict line that cannot be read fails its case and says so, rather than
    // comparing the reply with something it never stated.
    void Malformed(const std::string& command, const std::string& text, const std::string& form)
    {
        // Settles first, then fails, so the rest of the case is skipped like after any other
        // failure.
        Settle();
        Fail(lineNumber_, "malformed " + command + " line: \"" + text + "\" is not " + form);
    }

    BatchControls& controls_;
    BatchSession& session_;
    BatchRunner runner_;
    ScriptResult script_;
    CaseResult current_;
    Clock::time_point started_;
    // Whether the case prints its [CASE] lines and is kept in the script's result.
    bool show_ = false;
    bool skipping_ = false;
    bool allowFailures_ = false;
    int lineNumber_ = 0;
    std::vector<Pending> pending_;
    std::optional<links::ExchangeRecord> last_;
    std::optional<std::string> lastBox_;
    // Counted across the whole script and never reset, so the numbers stored in Pending stay
    // distinct between cases.
    int exchanges_ = 0;
    int boxes_ = 0;
};

std::vector<std::string> ReadLines(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool HasVerdicts(const std::vector<std::string>& lines)
{
    // case is itself a verdict command, so a script that has only case lines is still judged.
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return IsVerdictCommand(ParseBatchLine(line).command);
    });
}

// Hands the window's exchanges to a listener for a scope.
class ExchangeWatch {
public:
    // The listener stays in place for the scope. The destructor removes it, so the window stops
    // calling a lambda whose captured locals belong to a Run that has returned.
    ExchangeWatch(BatchControls& controls, BatchControls::ExchangeListener listener) : controls_(controls)
    {
        controls_.WatchExchanges(std::move(listener));
    }
    ~ExchangeWatch() { controls_.WatchExchanges(nullptr); }
    ExchangeWatch(const ExchangeWatch&) = delete;
    ExchangeWatch& operator=(const ExchangeWatch&) = delete;

private:
    BatchControls& controls_;
};

std::string Shown(std::optional<double> ms) { return ms ? Milliseconds(*ms) + " ms" : "-"; }

}  // namespace

// An unanswered exchange prints only "[TIME] no reply". A time that was not measured prints "-",
// for example "complete -".
std::string TimeLine(bool answered, std::optional<double> firstByteMs, std::optional<double> completeMs)
{
    if (!answered) return "[TIME] no reply";
    return "[TIME] first byte " + Shown(firstByteMs) + ", complete " + Shown(completeMs);
}

BatchSuite::BatchSuite(BatchControls& controls, BatchSession& session, bool judgeEvery)
    : controls_(controls), session_(session), judgeEvery_(judgeEvery)
{
}

int BatchSuite::Run(const std::vector<std::string>& paths)
{
    // Points at the CaseRun of the script being judged and is null otherwise, so exchanges in
    // scripts that are not judged are only counted.
    CaseRun* judging = nullptr;
    const ExchangeWatch watch(controls_, [&](const links::ExchangeRecord& record) {
        // Refused and not-sent frames stay out of the totals and get no [TIME] line. They still
        // reach the judge, which turns a not-sent frame into a failure.
        if (!record.refused && !record.notSent) {
            ++totals_.exchanges;
            ++(record.Answered() ? totals_.replies : totals_.silences);
            if (record.Answered() && record.completeMs) totals_.replyMs.push_back(*record.completeMs);
            if (controls_.TimeTicked() && session_.print)
                session_.print(TimeLine(record.Answered(), record.firstByteMs, record.completeMs));
        }
        if (judging) judging->OnExchange(record);
    });
    int worst = 0;
    for (const std::string& path : paths) {
        // A stop raised by an earlier script ends the run before the next script starts.
        if (!session_.stopped.empty()) break;
        const std::string name = std::filesystem::path(path).filename().string();
        std::ifstream file(path);
        if (!file) {
            const std::string message = "cannot read the script " + path;
            if (session_.print) session_.print(message);
            // An unreadable script is recorded as one case with an error and raises the status to
            // at least 1.
            CaseResult unread;
            unread.name = name;
            unread.error = message;
            results_.push_back({name, {unread}, 0});
            worst = std::max(worst, 1);
            continue;
        }
        const std::vector<std::string> lines = ReadLines(file);
        if (judgeEvery_ || HasVerdicts(lines)) {
            judged_ = true;
            CaseRun run(controls_, session_, name);
            judging = &run;
            worst = std::max(worst, run.Run(lines));
            // Cleared before run goes out of scope, so later exchanges never reach a destroyed
            // CaseRun.
            judging = nullptr;
            results_.push_back(run.TakeResult());
            continue;
        }
        // Judged as it always was: every line runs, the first unknown name stops it.
        const auto started = Clock::now();
        std::vector<std::string> output;
        const std::function<void(const std::string&)> print = session_.print;
        // Output is captured here so the script's single result holds what it printed.
        session_.print = [&output, print](const std::string& line) {
            output.push_back(line);
            if (print) print(line);
        };
        BatchRunner runner(controls_, session_);
        CaseResult whole;
        whole.name = name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            runner.SetPlace(name + ":" + std::to_string(i + 1) + ": ");
            // Any non-zero result ends this script with status 2, but the scripts after it still
            // run.
            if (runner.RunLine(lines[i]) != 0) {
                whole.error = "line " + std::to_string(i + 1) + ": " + runner.LastError();
                worst = 2;
                break;
            }
            if (!session_.stopped.empty()) {
                whole.error = "line " + std::to_string(i + 1) + ": " + session_.stopped;
                worst = std::max(worst, 1);
                break;
            }
        }
        session_.print = print;
        whole.output = std::move(output);
        whole.seconds = SecondsSince(started);
        results_.push_back({name, {whole}, whole.seconds});
    }
    // Case counts come from all results at the end, while the exchange counts were gathered live
    // by the watcher.
    const BatchTotals cases = CountCases(results_);
    totals_.cases = cases.cases;
    totals_.passed = cases.passed;
    totals_.failed = cases.failed;
    return worst;
}

}  // namespace batch

namespace batch {

int RunBatchScripts(BatchControls& controls, BatchSession& session, const std::vector<std::string>& paths,
                    const std::optional<std::string>& junit)
{
    // A report is read by CI: every script there is judged, verdict lines or not.
    BatchSuite suite(controls, session, junit.has_value());
    int status = suite.Run(paths);
    // The summary is printed when any script was judged or a report was asked for.
    if (suite.Judged() || junit) session.print(SummaryLine(suite.Totals()));
    // A stop raises the status to at least 1, even if every script that ran passed.
    if (!session.stopped.empty()) status = std::max(status, 1);
    // The report is written even when scripts failed. If the write fails, the reason is printed
    // and the status becomes at least 1, without lowering a worse status.
    if (std::string why; junit && !platform::WriteFileAtomically(*junit, JUnitXml(suite.Results()), &why)) {
        session.print("cannot write the report " + *junit + ": " + why);
        status = std::max(status, 1);
    }
    return status;
}

}  // namespace batch
