#include "bench/links/link_session.h"

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/frame_text.h"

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

// How long one poll waits for the exchange: short enough for smooth painting.
constexpr auto kPollWait = std::chrono::milliseconds(2);

}  // namespace

LinkSession::LinkSession(Monitor& monitor, Waiter waiter) : monitor_(monitor), waiter_(std::move(waiter)) {}

int LinkSession::SendFrameText(const SendRequest& request)
{
    return Run(protocol::FrameTextToBytes(request.frameText),
               [&request](ReplyBuffer& reply, Monitor& monitor) {
                   return links::SendFrameText(request, reply, monitor);
               });
}

int LinkSession::ExchangeBytes(const SendRequest& request, std::span<const std::uint8_t> wire, bool log)
{
    return Run({wire.begin(), wire.end()}, [&request, wire, log](ReplyBuffer& reply, Monitor& monitor) {
        return links::ExchangeBytes(request, wire, log, reply, monitor);
    });
}

int LinkSession::Run(std::vector<std::uint8_t> sent,
                     const std::function<int(ReplyBuffer&, Monitor&)>& exchange)
{
    if (busy_) {
        ExchangeRecord refused;
        refused.sent = std::move(sent);
        refused.refused = true;
        Record(std::move(refused));
        return 0;
    }
    busy_ = true;
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{busy_};
    RelayMonitor relay;
    // The worker owns the reply buffer until it ends; the caller reads it after.
    std::future<int> result =
        std::async(std::launch::async, [&exchange, &relay, this] { return exchange(reply_, relay); });
    const auto poll = [&] {
        const bool done = result.wait_for(kPollWait) == std::future_status::ready;
        relay.ForwardTo(monitor_);
        return done;
    };
    if (waiter_) {
        waiter_(poll);
    }
    while (!poll()) {
    }
    const int count = result.get();
    ExchangeRecord record;
    record.sent = std::move(sent);
    // A positive count is the reply's length in the buffer; the 00 the bench appends
    // after a closing 7E is not the sign's.
    if (count > 0) {
        std::size_t length = static_cast<std::size_t>(count);
        if (length >= 2 && reply_.bytes[length - 1] == 0x00 && reply_.bytes[length - 2] == 0x7E) --length;
        record.reply.assign(reply_.bytes.begin(), reply_.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    Record(std::move(record));
    return count;
}

void LinkSession::Record(ExchangeRecord record)
{
    last_ = std::move(record);
    if (observer_) observer_(last_);
}

}  // namespace links
