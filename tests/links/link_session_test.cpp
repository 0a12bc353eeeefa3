/*
 * Exercises LinkSession, which sends frames to a simulated sign over a serial pty or loopback TCP.
 * It logs tagged lines to a monitor, hands each exchange record to an observer, and drives an
 * EventPump so the window's events run while an exchange, job or task waits. SessionOnSign wires a
 * simulator process, a collecting monitor and a RecordingPump into one session. Each test then
 * checks the monitor lines, the observed records and the pump's hold, depth and run counters.
 * Several tests start new work from inside RunPending to check that a busy session refuses it with
 * a single BUSY line and runs nothing.
 */
#include "bench/links/link_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/links/collecting_monitor.h"
#include "tests/links/sim_replies.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"

using testsupport::kSeparator;

namespace {

using linkstest::kNoneText;

// The window's event loop as the session sees it: counts what the session asks of it
// and runs what a test puts in its way (an event that arrives during an exchange).
class RecordingPump : public links::EventPump {
public:
    // Hold raises both the running total and the current depth, so a test can tell one hold per
    // job apart from one hold per exchange, and can tell nested holds from a single one.
    void Hold() override { ++holds, ++depth; }
    void Release() override { --depth; }
    // This is the hook where tests inject re-entrant calls: onEvents runs synchronously inside
    // whatever wait the session is in, so anything it starts meets a busy session.
    void RunPending() override
    {
        ++runs;
        if (onEvents) onEvents();
    }

    int holds = 0;
    int depth = 0;  // holds not yet released
    int runs = 0;
    // Empty by default, in which case RunPending only counts runs.
    std::function<void()> onEvents;
};

// A session on a virtual sign's pty (and loopback TCP), with a recording pump.
struct SessionOnSign {
    // Member order matters here: dir is declared before sim, and monitor and pump before session.
    // The initializers use dir.File, the monitor and the pump, so reordering the declarations
    // would hand unconstructed members to the simulator or the session.
    explicit SessionOnSign(std::vector<std::string> faults = {})
        : sim(linkstest::SimOptions(std::move(faults), dir.File("sign"))), session(monitor, &pump)
    {
        // Both the serial and the TCP settings are filled, so a test can switch links by changing
        // only request.link. Port 1 is what the logs show as COM1, and the 300 ms timeout bounds
        // the silent-sign wait.
        links::SendRequest link;
        link.link = links::Link::Rs232;
        link.serial.device = sim.PtyPath();
        link.serial.port = 1;
        link.serial.baudRate = 115200;
        link.serial.timeoutMs = 300;
        link.tcp.address = sim.TcpHost();
        link.tcp.port = sim.TcpPort();
        link.tcp.timeoutMs = 300;
        link.tcp.pauseAfterCloseMs = 0;
        session.SetLink(link);
        // The observer receives every record, including refused and not-sent ones, in the order
        // the session reports them.
        session.SetExchangeObserver(
            [this](const links::ExchangeRecord& record) { records.push_back(record); });
    }

    testsupport::TempDir dir;
    testsupport::SimProcess sim;
    links::CollectingMonitor monitor;
    RecordingPump pump;
    links::LinkSession session;
    std::vector<links::ExchangeRecord> records;
};

// With a silent sign the exchange returns 0 after the timeout. The pump must run repeatedly during
// that wait with exactly one hold in place, and the hold must be released once the exchange ends.
TEST(LinkSession, AnExchangeOnASilentSignWaitsWithTheWindowRunningAndInputHeld)
{
    SessionOnSign sign({"--fault", "silent"});
    sign.pump.onEvents = [&] { EXPECT_EQ(sign.pump.depth, 1) << "input is held while the exchange waits"; };

    EXPECT_EQ(sign.session.SendFrameText(kNoneText), 0);

    EXPECT_EQ(sign.monitor.Lines(),
              (std::vector<std::string>{"[PORT]: COM1", "[SEND]: " + kNoneText,
                                        "[RECV]: None Respond from : COM1", kSeparator}));
    EXPECT_GT(sign.pump.runs, 1) << "the window's events run through the 300 ms wait";
    EXPECT_EQ(sign.pump.holds, 1);
    EXPECT_EQ(sign.pump.depth, 0) << "input is let go when the exchange ends";
    ASSERT_EQ(sign.records.size(), 1u);
    EXPECT_FALSE(sign.records[0].Answered());
    EXPECT_FALSE(sign.records[0].refused);
    EXPECT_EQ(sign.records[0].sent, linkstest::NoneBytes());
    // firstByteMs is an optional and stays empty when nothing arrived.
    EXPECT_FALSE(sign.records[0].firstByteMs);
}

TEST(LinkSession, MeasuresReplyTimesOnBothLinks)
{
    SessionOnSign sign;
    // The same session is switched between serial and TCP through SetLink, so both links are
    // checked against one simulator.
    for (const links::Link link : {links::Link::Rs232, links::Link::Tcpip}) {
        SCOPED_TRACE(static_cast<int>(link));
        links::SendRequest request = sign.session.Link();
        request.link = link;
        sign.session.SetLink(request);
        EXPECT_EQ(sign.session.SendFrameText(kNoneText), 15);
        const links::ExchangeRecord& record = sign.session.LastExchange();
        // The reply through its closing 7E; the end marker's 00 is not kept.
        std::vector<std::uint8_t> reply = linkstest::Unescaped(linkstest::NoneReply());
        reply.pop_back();
        EXPECT_EQ(record.reply, reply);
        // An answered exchange must carry both timings, and completion cannot come before the
        // first byte.
        ASSERT_TRUE(record.firstByteMs && record.completeMs);
        EXPECT_GE(*record.firstByteMs, 0.0);
        EXPECT_GE(*record.completeMs, *record.firstByteMs);
    }
}

// late:150 delays the sign's reply, so the pump runs while the first exchange is still in flight.
// The send attempted from RunPending is refused: it returns 0, logs one BUSY line and no SEND
// line, and its record arrives before the outer one, because it finishes inside the outer wait.
TEST(LinkSession, RefusesASecondExchangeStartedFromTheEventsItRunsAndSaysWhy)
{
    SessionOnSign sign({"--fault", "late:150"});
    int second = -1;
    sign.pump.onEvents = [&] {
        // The -1 guard limits this to one nested attempt, although RunPending is called many times
        // during the wait.
        if (second == -1) second = sign.session.SendFrameText(kNoneText);
    };

    EXPECT_EQ(sign.session.SendFrameText(kNoneText), 15) << "the first exchange is answered";

    EXPECT_EQ(second, 0);
    const std::vector<std::string>& lines = sign.monitor.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[BUSY]: Not sent: an exchange is still running"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[SEND]: " + kNoneText), 1);
    ASSERT_EQ(sign.records.size(), 2u);
    // A refused record still carries the bytes it would have sent.
    EXPECT_TRUE(sign.records[0].refused);
    EXPECT_EQ(sign.records[0].sent, linkstest::NoneBytes());
    EXPECT_FALSE(sign.records[1].refused);
    EXPECT_TRUE(sign.records[1].Answered());
}

// A page's paged loop as the image download and the listings run it.
int RunPagedJob(links::LinkSession& session, int pages)
{
    const std::unique_ptr<links::JobProgress> job = session.BeginJob("Pages");
    if (!job) return -1;
    int sent = 0;
    for (int page = 1; page <= pages; ++page) {
        job->Show("page " + std::to_string(page), page, pages);
        if (session.SendFrameText(kNoneText) <= 0) break;
        ++sent;
        if (page < pages && job->PageAnswered()) break;
    }
    return sent;
}

TEST(LinkSession, AJobStopsAfterTheExchangeInFlightWhenCancelledAndHoldsInputThroughout)
{
    SessionOnSign sign({"--fault", "late:20"});
    // Every job gets a CountedProgress(3); the test below expects it to end the job after three
    // answered pages of ten.
    sign.session.SetProgressSource(
        [](const std::string&) { return std::make_unique<links::CountedProgress>(3); });
    int heldRuns = 0;
    // This counts only runs made at depth exactly 1. Its equality with pump.runs below proves that
    // no run happened unheld or under a nested hold.
    sign.pump.onEvents = [&] { heldRuns += sign.pump.depth == 1 ? 1 : 0; };

    EXPECT_EQ(RunPagedJob(sign.session, 10), 3) << "Cancel after three answered pages";

    EXPECT_EQ(sign.records.size(), 3u);
    EXPECT_EQ(sign.pump.holds, 1) << "one hold from the job's start to its end, none per exchange";
    EXPECT_EQ(sign.pump.depth, 0);
    EXPECT_EQ(heldRuns, sign.pump.runs) << "every run of the window's events happened with input held";
    EXPECT_GE(sign.pump.runs, 3) << "the window paints between pages";
}

// Inside a job, both a nested BeginJob and a nested send are refused, and their BUSY lines name
// the job that is still running.
TEST(LinkSession, RefusesAJobOrAnExchangeStartedFromTheEventsAJobRuns)
{
    SessionOnSign sign;
    std::unique_ptr<links::JobProgress> nestedJob;
    int nestedExchange = -1;
    sign.pump.onEvents = [&] {
        // After the first attempt nestedExchange is 0, so later runs return at once.
        if (nestedExchange != -1) return;
        nestedJob = sign.session.BeginJob("Nested");
        nestedExchange = sign.session.SendFrameText(kNoneText);
    };

    EXPECT_EQ(RunPagedJob(sign.session, 2), 2);

    EXPECT_FALSE(nestedJob);
    EXPECT_EQ(nestedExchange, 0);
    const std::vector<std::string>& lines = sign.monitor.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[BUSY]: Not started: Nested; Pages is still running"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[BUSY]: Not sent: Pages is still running"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[SEND]: " + kNoneText), 2)
        << "only the job's own pages";
    // The job object is destroyed when RunPagedJob returns, and by then the session is no longer
    // busy.
    EXPECT_FALSE(sign.session.Busy());
}

TEST(LinkSession, AFrameInBytesGoesOutAndIsLoggedAsItsText)
{
    SessionOnSign sign;
    ASSERT_EQ(sign.session.SendFrameText(kNoneText), 15);
    // This is a copy, not a reference, because Clear empties the monitor's lines.
    const std::vector<std::string> textLines = sign.monitor.Lines();
    sign.monitor.Clear();

    // Sending the raw bytes yields the very same log lines, including the SEND text, as sending
    // the typed text did.
    EXPECT_EQ(sign.session.SendFrame(linkstest::NoneBytes()), 15);
    EXPECT_EQ(sign.monitor.Lines(), textLines);
    ASSERT_EQ(sign.records.size(), 2u);
    EXPECT_EQ(sign.records[1].sent, linkstest::NoneBytes());
    EXPECT_EQ(sign.records[1].reply, sign.records[0].reply);
    EXPECT_EQ(sign.pump.depth, 0);
}

// The session here has no pump. Exchanges and job starts still work, and a job without a progress
// source never reports cancellation.
TEST(LinkSession, WithoutAPumpRunsExchangesInlineWithTheSameLines)
{
    testsupport::TempDir dir;
    testsupport::SimProcess sim(linkstest::SimOptions({}, dir.File("sign")));
    links::CollectingMonitor monitor;
    links::LinkSession session(monitor);
    links::SendRequest link;
    link.serial.device = sim.PtyPath();
    link.serial.timeoutMs = 300;
    session.SetLink(link);

    EXPECT_EQ(session.SendFrameText(kNoneText), 15);
    const std::unique_ptr<links::JobProgress> job = session.BeginJob("Pages");
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->PageAnswered()) << "no progress source: a job that is never cancelled";
    // The four lines are PORT, SEND, RECV and the separator of the single exchange; starting the
    // job adds no line.
    EXPECT_EQ(monitor.Lines().size(), 4u);
}

// A typed text that is not hex pairs never reaches the link; the session records it as
// a frame the bench did not send, so no silence is counted and no recording holds it.
TEST(LinkSession, TextThatIsNotHexPairsIsRecordedAsNotSent)
{
    SessionOnSign sign;
    // Parsing stops at character 3, the '0' that follows the pair 7E with no blank. Nothing
    // reaches the link: the monitor gets only the ERROR line and a separator, with no PORT or SEND
    // line.
    EXPECT_EQ(sign.session.SendFrameText("7E01FEFE"), 0);
    EXPECT_EQ(
        sign.monitor.Lines(),
        (std::vector<std::string>{"[ERROR]: Frame not sent: character 3 '0' follows a pair without a blank "
                                  "(a frame is hex byte pairs separated by blanks)",
                                  kSeparator}));
    ASSERT_EQ(sign.records.size(), 1u);
    EXPECT_TRUE(sign.records[0].notSent);
    EXPECT_FALSE(sign.records[0].refused) << "the session was not busy";
    EXPECT_TRUE(sign.records[0].sent.empty());
    EXPECT_FALSE(sign.records[0].Answered());

    // The blank-separated form of the same frame is accepted and sends the None bytes.
    EXPECT_EQ(sign.session.SendFrameText("7E 01 FE FE 00 04 4E 4F 4E 45 FF FF 7E 00"), 15);
    ASSERT_EQ(sign.records.size(), 2u);
    EXPECT_EQ(sign.records[1].sent, linkstest::NoneBytes());
}

}  // namespace

// A long task that is no exchange (a ping) runs off the caller's thread: the window's
// events run meanwhile with its input held, its lines arrive in order, and whatever
// those events start is refused until it ends.
TEST(LinkSession, ATaskRunsAsAJobWhileTheWindowsEventsRun)
{
    links::CollectingMonitor monitor;
    RecordingPump pump;
    links::LinkSession session(monitor, &pump);
    std::unique_ptr<links::JobProgress> nestedJob;
    int nestedExchange = -1;
    int heldDuringEvents = 0;
    pump.onEvents = [&] {
        // This is overwritten on every run, so the check below sees the depth of the last run.
        heldDuringEvents = pump.depth;
        if (nestedExchange != -1) return;
        nestedJob = session.BeginJob("Nested");
        nestedExchange = session.SendFrameText(kNoneText);
    };
    // The 120 ms sleep keeps the task running long enough for the pump to run at least once. The
    // task writes its lines through the Monitor reference it is given.
    const bool ran = session.RunTask("Ping 127.0.0.1", [](links::Monitor& lines) {
        links::MonitorLog(lines, "PING", "first", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        links::MonitorLog(lines, "PING", "second", false);
    });

    EXPECT_TRUE(ran);
    EXPECT_GT(pump.runs, 0) << "the window paints while the task waits";
    EXPECT_EQ(heldDuringEvents, 1);
    EXPECT_EQ(pump.depth, 0);
    EXPECT_FALSE(nestedJob);
    EXPECT_EQ(nestedExchange, 0);
    const std::vector<std::string>& lines = monitor.Lines();
    const auto first = std::find(lines.begin(), lines.end(), "[PING]: first");
    const auto second = std::find(lines.begin(), lines.end(), "[PING]: second");
    ASSERT_NE(first, lines.end());
    EXPECT_LT(first, second);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "[BUSY]: Not started: Nested; Ping 127.0.0.1 is still running"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[BUSY]: Not sent: Ping 127.0.0.1 is still running"), 1);
    EXPECT_FALSE(session.Busy());

    // A task asked for while a job runs does not run.
    const auto job = session.BeginJob("Pages");
    bool started = false;
    // A job is alive until the end of the test, so RunTask returns false and never calls the
    // lambda.
    EXPECT_FALSE(session.RunTask("Ping 127.0.0.1", [&](links::Monitor&) { started = true; }));
    EXPECT_FALSE(started);
    EXPECT_EQ(monitor.Lines().back(), "[BUSY]: Not started: Ping 127.0.0.1; Pages is still running");
}
