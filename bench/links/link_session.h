#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/links/event_pump.h"
#include "bench/links/exchange_record.h"
#include "bench/links/exchange_timing.h"
#include "bench/links/exchange_worker.h"
#include "bench/links/job_progress.h"
#include "bench/links/link_capture.h"
#include "bench/links/monitor.h"
#include "bench/links/reply_buffer.h"
#include "bench/links/send_path.h"

namespace links {

// Every exchange of the bench goes through its one session: the session keeps the
// link settings, the reply buffer and the record of the last exchange, relays the
// exchange's monitor lines, and runs long jobs (a sequence of exchanges with
// progress and Cancel). With an event pump, each exchange runs on a long-lived
// worker thread while the caller's thread drives the pump (input to the window held
// back); the caller still sees one blocking call, its monitor lines in order and the
// reply in Reply() when the call returns. Without a pump, exchanges run inline.
class LinkSession {
public:
    explicit LinkSession(Monitor& monitor, EventPump* pump = nullptr);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // The link the session's own exchanges use. The window sets it when its link
    // controls change, never once per exchange.
    void SetLink(SendRequest link) { link_ = std::move(link); }
    const SendRequest& Link() const { return link_; }

    // One exchange over Link(), as links::SendFrameText and links::ExchangeBytes. A
    // typed text that is not hex pairs is not sent: its ERROR line, result 0, and a
    // record marked notSent.
    int SendFrameText(const std::string& frameText);
    // A frame already in bytes, as links::SendFrame.
    int SendFrame(std::span<const std::uint8_t> frame);
    int ExchangeBytes(std::span<const std::uint8_t> wire, bool log);
    // The same over a link of the caller's (port finding probes every port).
    int SendFrameText(const SendRequest& request, const std::string& frameText);
    int SendFrame(const SendRequest& request, std::span<const std::uint8_t> frame);
    int ExchangeBytes(const SendRequest& request, std::span<const std::uint8_t> wire, bool log);

    // Starts a long job with its progress (from the progress source; counted, with no
    // Cancel, when none is set). Input to the window waits until the returned object
    // goes away; its Show and PageAnswered let the window paint and the progress
    // dialog take Cancel. nullptr, with a BUSY line, when the link is busy.
    std::unique_ptr<JobProgress> BeginJob(const std::string& title);
    void SetProgressSource(std::function<std::unique_ptr<JobProgress>(const std::string& title)> source)
    {
        progressSource_ = std::move(source);
    }

    // Runs a long task that is no exchange (a ping) as a job: on the worker thread
    // while the window's events run with its input held, the task's monitor lines
    // relayed in order, anything else refused with a BUSY line until it ends. False,
    // with a BUSY line, when the link is busy; then the task does not run.
    bool RunTask(const std::string& title, const std::function<void(Monitor&)>& task);

    // Where every exchange from now on is captured (the caller keeps it), or nullptr.
    // A capture that stops on a write error says so once in an ERROR line.
    void SetCapture(LinkCapture* capture) { capture_ = capture; }
    LinkCapture* Capture() const { return capture_; }

    const ReplyBuffer& Reply() const { return reply_; }
    // An exchange or a job runs: a second exchange, or one started from the events
    // the session lets run meanwhile, is refused with a BUSY line and sends nothing.
    bool Busy() const { return busy_ || job_ || pumping_; }

    // The last exchange run (or refused), and a callback told of each one as it ends.
    const ExchangeRecord& LastExchange() const { return last_; }
    void SetExchangeObserver(std::function<void(const ExchangeRecord&)> observer)
    {
        observer_ = std::move(observer);
    }

private:
    class Job;
    using Exchange = std::function<int(ReplyBuffer&, Monitor&, ExchangeTiming&)>;

    int Run(const SendRequest& request, std::vector<std::uint8_t> sent, const Exchange& exchange);
    int RunOnWorker(const Exchange& exchange, ExchangeTiming& timing);
    // Runs the task on the worker, running the window's events until it ends.
    void WorkWhilePumping(const std::function<void(Monitor&)>& task);
    void Refuse(std::vector<std::uint8_t> sent);
    void PumpEvents();
    void Record(ExchangeRecord record);

    Monitor& monitor_;
    EventPump* pump_;
    std::unique_ptr<ExchangeWorker> worker_;  // made on the first exchange with a pump
    SendRequest link_;
    ReplyBuffer reply_;
    bool busy_ = false;     // an exchange is in flight
    bool job_ = false;      // a job runs
    bool pumping_ = false;  // the session is running the window's events
    std::string jobTitle_;
    std::chrono::steady_clock::time_point lastPump_{};
    std::function<std::unique_ptr<JobProgress>(const std::string&)> progressSource_;
    ExchangeRecord last_;
    std::function<void(const ExchangeRecord&)> observer_;
    LinkCapture* capture_ = nullptr;
};

}  // namespace links
