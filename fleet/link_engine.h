#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fleet/metrics.h"
#include "fleet/sign_record.h"

namespace fleet {

// A numeric IPv4 or IPv6 address and a port from 1 to 65535 ("127.0.0.1:7001").
std::optional<asio::ip::tcp::endpoint> TcpEndpoint(const std::string& address);

struct EngineOptions {
    std::chrono::milliseconds poll{30000};
    int retries = 3;
    std::chrono::milliseconds timeout{1000};
};

// Drives every sign from one event loop: each link (a TCP address, or a serial device
// shared by the signs on its bus) has its own queue and runs one exchange at a time;
// time-outs, retries and polls are timers. Every call must be made on the loop's
// thread (post to it from elsewhere); what it learns goes to `report`.
class LinkEngine {
public:
    using Report = std::function<void(const std::string& name, const Observed& observed)>;
    LinkEngine(asio::io_context& io, EngineOptions options, Metrics& metrics, Report report);
    ~LinkEngine();

    // A sign to drive, new or replaced. A sign taken from the store is read back
    // first, so one that runs its desired program is only confirmed.
    void Put(const SignRecord& record);
    void Remove(const std::string& name);
    // A newly accepted message: sent at once (after an exchange in flight).
    void SetDesired(const std::string& name, const Desired& desired);
    // No new exchange starts; `done` runs once none is in flight.
    void Drain(std::function<void()> done);

private:
    struct Sign;
    struct Link;
    void Schedule(const std::shared_ptr<Sign>& sign, std::chrono::milliseconds delay);
    void Enqueue(const std::shared_ptr<Sign>& sign);
    void Pump(Link& link);
    void RunJob(Link& link, const std::shared_ptr<Sign>& sign);
    void Check(Link& link, const std::shared_ptr<Sign>& sign);
    void Send(Link& link, const std::shared_ptr<Sign>& sign);
    void Finish(Link& link, const std::shared_ptr<Sign>& sign, std::chrono::milliseconds next);
    void Fail(Link& link, const std::shared_ptr<Sign>& sign, const std::string& reason);
    void Answered(Sign& sign, std::uint16_t fileId, const std::string& alias);
    Link& LinkOf(const SignConfig& config);
    void Emit(const Sign& sign);

    // One request and its reply on a link: `done` gets the unescaped reply with
    // status 00, or an error text.
    using ExchangeDone =
        std::function<void(const std::string& error, const std::vector<std::uint8_t>& reply)>;
    void Exchange(Link& link, std::vector<std::uint8_t> frame, std::string command, ExchangeDone done);
    void Transmit(Link& link);
    void StartRead(Link& link);
    void Complete(Link& link, unsigned exchange, const std::string& error, std::vector<std::uint8_t> reply);

    asio::io_context& io_;
    EngineOptions options_;
    Metrics& metrics_;
    Report report_;
    std::map<std::string, std::shared_ptr<Sign>> signs_;
    std::map<std::string, std::unique_ptr<Link>> links_;
    bool draining_ = false;
    std::function<void()> drained_;
};

}  // namespace fleet
