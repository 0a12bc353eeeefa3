#include "bench/links/link_session.h"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/frame_text.h"
#include "protocol/typed_frame.h"

namespace links {
namespace {

// Lines written on the worker thread, handed to the real monitor on the caller's.
class RelayMonitor : public Monitor {
public:
    void AppendLine(const std::string& line) override
    {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    void ForwardTo(Monitor& monitor)
    {
        std::vector<std::string> lines;
        {
            const std::lock_guard lock(mutex_);
            lines.swap(lines_);
        }
        for (const std::string& line : lines) monitor.AppendLine(line);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The shortest time between two runs of the window's events: smooth painting and a
// prompt Cancel, without repainting for every quick page. The caller sleeps that long
// at most while the worker runs (the worker wakes it when it ends), so a quick page
// costs no wake-ups of its own.
constexpr auto kPumpInterval = std::chrono::milliseconds(16);

// A check field as the monitor shows it: "68 CE".
std::string CheckText(std::uint16_t check)
{
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(check >> 8), static_cast<std::uint8_t>(check)};
    std::string text = protocol::HexText(bytes);
    text.pop_back();
    return text;
}

// Sets a flag for a scope.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}  // namespace

// A running job: the session is busy for anything else until it goes away.
class LinkSession::Job : public JobProgress {
public:
    Job(LinkSession& session, std::unique_ptr<JobProgress> shown)
        : session_(session), shown_(std::move(shown))
    {
        session_.job_ = true;
        if (session_.pump_) session_.pump_->Hold();
        session_.PumpEvents();
    }
    ~Job() override
    {
        session_.job_ = false;
        session_.jobTitle_.clear();
        if (session_.pump_) session_.pump_->Release();
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    void Show(const std::string& text, long long bytesSent, long long bytesTotal) override
    {
        // A dialog may run events itself while it shows: those are the session's too.
        {
            const Raised showing(session_.pumping_);
            shown_->Show(text, bytesSent, bytesTotal);
        }
        session_.PumpEvents();
    }
    bool PageAnswered() override
    {
        session_.PumpEvents();
        return shown_->PageAnswered();
    }

private:
    LinkSession& session_;
    std::unique_ptr<JobProgress> shown_;
};

LinkSession::LinkSession(Monitor& monitor, EventPump* pump) : monitor_(monitor), pump_(pump) {}

LinkSession::~LinkSession() = default;

int LinkSession::SendFrameText(const std::string& frameText)
{
    // The worker gets a copy: the link may be set again while it runs.
    const SendRequest request = link_;
    return SendFrameText(request, frameText);
}

int LinkSession::SendFrame(std::span<const std::uint8_t> frame)
{
    // The worker gets a copy: the link may be set again while it runs.
    const SendRequest request = link_;
    return SendFrame(request, frame);
}

int LinkSession::SendFrame(const SendRequest& request, std::span<const std::uint8_t> frame)
{
    return Run(request, {frame.begin(), frame.end()},
               [&request, frame](ReplyBuffer& reply, Monitor& monitor, ExchangeTiming& timing) {
                   return links::SendFrame(request, frame, reply, monitor, &timing);
               });
}

int LinkSession::ExchangeBytes(std::span<const std::uint8_t> wire, bool log)
{
    // The worker gets a copy: the link may be set again while it runs.
    const SendRequest request = link_;
    return ExchangeBytes(request, wire, log);
}

int LinkSession::SendFrameText(const SendRequest& request, const std::string& frameText)
{
    // A text that is not hex pairs sends nothing: the send path says so and the
    // exchange is recorded as not sent.
    return Run(request, protocol::ReadTypedFrame(frameText).bytes,
               [&request, &frameText](ReplyBuffer& reply, Monitor& monitor, ExchangeTiming& timing) {
                   return links::SendFrameText(request, frameText, reply, monitor, &timing);
               });
}

int LinkSession::ExchangeBytes(const SendRequest& request, std::span<const std::uint8_t> wire, bool log)
{
    return Run(request, {wire.begin(), wire.end()},
               [&request, wire, log](ReplyBuffer& reply, Monitor& monitor, ExchangeTiming& timing) {
                   return links::ExchangeBytes(request, wire, log, reply, monitor, &timing);
               });
}

std::unique_ptr<JobProgress> LinkSession::BeginJob(const std::string& title)
{
    if (Busy()) {
        const std::string running = job_ ? jobTitle_ : std::string("an exchange");
        MonitorLog(monitor_, "BUSY", "Not started: " + title + "; " + running + " is still running", false);
        return nullptr;
    }
    std::unique_ptr<JobProgress> shown =
        progressSource_ ? progressSource_(title) : std::make_unique<CountedProgress>();
    jobTitle_ = title;
    return std::make_unique<Job>(*this, std::move(shown));
}

void LinkSession::PumpEvents()
{
    if (!pump_) return;
    // Often enough for smooth painting and a prompt Cancel, not once per quick page.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < kPumpInterval) return;
    lastPump_ = now;
    const Raised pumping(pumping_);
    pump_->RunPending();
}

void LinkSession::Refuse(std::vector<std::uint8_t> sent)
{
    // Only the events the session runs meanwhile can ask for a second exchange.
    const std::string running = busy_ ? std::string("an exchange") : jobTitle_;
    MonitorLog(monitor_, "BUSY", "Not sent: " + running + " is still running", false);
    ExchangeRecord refused;
    refused.sent = std::move(sent);
    refused.refused = true;
    Record(std::move(refused));
}

int LinkSession::Run(const SendRequest& request, std::vector<std::uint8_t> sent, const Exchange& exchange)
{
    if (busy_ || pumping_) {
        Refuse(std::move(sent));
        return 0;
    }
    ExchangeTiming timing;
    int count = 0;
    {
        const Raised busy(busy_);
        count = pump_ ? RunOnWorker(exchange, timing) : exchange(reply_, monitor_, timing);
    }
    if (capture_) {
        capture_->Exchanged(request, sent, timing);
        if (const std::string error = capture_->TakeError(); !error.empty())
            MonitorLog(monitor_, "ERROR", error, false);
    }
    ExchangeRecord record;
    record.sent = std::move(sent);
    // A positive count is the reply's length in the buffer; the 00 the bench appends
    // after a closing 7E is not the sign's.
    if (count > 0) {
        std::size_t length = static_cast<std::size_t>(count);
        if (length >= 2 && reply_.bytes[length - 1] == 0x00 && reply_.bytes[length - 2] == 0x7E) --length;
        record.reply.assign(reply_.bytes.begin(), reply_.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    record.firstByteMs = timing.firstByteMs;
    record.completeMs = timing.completeMs;
    record.notSent = timing.notSent;
    // The bench takes a reply whatever its check; the monitor says when it is wrong.
    if (const auto check = record.Check(); check && !check->Good()) {
        MonitorLog(
            monitor_, "CHECK",
            "Reply check expected " + CheckText(check->expected) + ", got " + CheckText(check->received),
            false);
    }
    Record(std::move(record));
    return count;
}

int LinkSession::RunOnWorker(const Exchange& exchange, ExchangeTiming& timing)
{
    // Inside a job the input is held already, from its start to its end.
    const bool hold = !job_;
    if (hold) pump_->Hold();
    int count = 0;
    // The worker owns the reply buffer until it ends; the caller reads it after.
    WorkWhilePumping([&](Monitor& relay) { count = exchange(reply_, relay, timing); });
    if (hold) pump_->Release();
    return count;
}

bool LinkSession::RunTask(const std::string& title, const std::function<void(Monitor&)>& task)
{
    if (Busy()) {
        const std::string running = job_ ? jobTitle_ : std::string("an exchange");
        MonitorLog(monitor_, "BUSY", "Not started: " + title + "; " + running + " is still running", false);
        return false;
    }
    jobTitle_ = title;
    {
        const Raised job(job_);
        if (pump_) {
            pump_->Hold();
            WorkWhilePumping(task);
            pump_->Release();
        } else {
            task(monitor_);
        }
    }
    jobTitle_.clear();
    return true;
}

void LinkSession::WorkWhilePumping(const std::function<void(Monitor&)>& task)
{
    if (!worker_) worker_ = std::make_unique<ExchangeWorker>();
    RelayMonitor relay;
    worker_->Start([&] { task(relay); });
    while (!worker_->WaitFor(kPumpInterval)) {
        relay.ForwardTo(monitor_);
        PumpEvents();
    }
    relay.ForwardTo(monitor_);
}

void LinkSession::Record(ExchangeRecord record)
{
    last_ = std::move(record);
    if (observer_) observer_(last_);
}

}  // namespace links
