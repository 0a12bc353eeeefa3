/*
 * Drives each sign over its serial or TCP link on one asio io_context. Signs with the same link
 * key share one Link, whose queue lets just one sign's job run on it at a time. A job is either a
 * check (an ALAS query compared with the desired alias) or a send (INST, PRAM, then a confirming
 * ALAS). Each step is an Exchange that writes a frame and waits for a reply carrying the same
 * command letters, or for the time-out. Finish or Fail ends the job, reports the sign's Observed
 * state and schedules the next poll or a retry; counters on the Link make stale callbacks return
 * without effect.
 */
#include "fleet/link_engine.h"

#include <array>
#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/serial_port.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <cstdio>
#include <deque>

#include "fleet/sign_content.h"
#include "protocol/content/alias_query.h"
#include "protocol/frame_splitter.h"
#include "protocol/unescape.h"

namespace fleet {

// Holds the sign's copy of its record plus scheduling flags. It is held by shared_ptr because
// queues, timers and in-flight callbacks can outlive Remove. queued and busy keep a sign at most
// once in its link's queue, and out of it while its job runs.
struct LinkEngine::Sign {
    Sign(asio::io_context& io, const SignRecord& record)
        : config(record.config), desired(record.desired), observed(record.observed), timer(io)
    {
    }
    SignConfig config;
    std::optional<Desired> desired;
    Observed observed;
    asio::steady_timer timer;
    // Set by Put to the Link for the sign's link key.
    Link* link = nullptr;
    bool queued = false;
    bool busy = false;
    // Set by Remove. The Sign may still sit in a queue or a callback; this flag keeps it from
    // being run again or reported.
    bool removed = false;
    bool sendNext = false;  // a new message waits: send it without reading back first
    // Counts failed jobs in a row. It is cleared by any answer and by a new message, and compared
    // with retries to decide Offline.
    int failures = 0;
};

// Connection and exchange state shared by all signs with one link key; busy keeps exchanges on it
// one at a time.
struct LinkEngine::Link {
    explicit Link(asio::io_context& io, const SignConfig& config)
        : where(config.Where()), serial(config.link == "serial"), baud(config.baud), timer(io)
    {
    }
    std::string where;
    bool serial = false;
    int baud = 0;
    std::unique_ptr<asio::ip::tcp::socket> socket;
    std::unique_ptr<asio::serial_port> port;
    std::deque<std::shared_ptr<Sign>> queue;
    bool busy = false;  // a sign's job runs on the link

    // The exchange in flight.
    asio::steady_timer timer;
    // The frame stays here while async_write reads from it, so the buffer outlives the write.
    std::vector<std::uint8_t> out;
    std::string command;
    ExchangeDone done;
    bool awaiting = false;
    unsigned exchange = 0;  // which exchange a time-out belongs to
    std::chrono::steady_clock::time_point started;

    // Reads belong to the stream they were started on: a closed stream's last
    // handler must not touch its successor.
    unsigned stream = 0;
    bool reading = false;
    std::array<std::uint8_t, 512> readBuffer{};
    protocol::FrameSplitter splitter;

    bool Open() const { return serial ? port && port->is_open() : socket && socket->is_open(); }
    void Close()
    {
        // Bumping stream makes pending handlers of the old socket or port return early. The
        // splitter is reset so a half-read frame cannot join bytes from the next stream.
        ++stream;
        reading = false;
        splitter = {};
        socket.reset();
        port.reset();
    }
};

namespace {

// Wall-clock seconds, because lastSeen is shown to clients as an RFC 3339 time.
long long NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string HexByteText(std::uint8_t b)
{
    // Two hex digits plus the terminator.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// The reply's status at byte 10 (after the command letters).
constexpr std::size_t kStatusAt = 10;

}  // namespace

LinkEngine::LinkEngine(asio::io_context& io, EngineOptions options, Metrics& metrics, Report report)
    : io_(io), options_(options), metrics_(metrics), report_(std::move(report))
{
}

LinkEngine::~LinkEngine() = default;

// Creates the Link the first time a key is seen. A serial sign's baud overwrites the link's, and
// the new rate only takes effect when the port is next opened.
LinkEngine::Link& LinkEngine::LinkOf(const SignConfig& config)
{
    auto& link = links_[config.LinkKey()];
    if (!link) link = std::make_unique<Link>(io_, config);
    if (config.link == "serial") link->baud = config.baud;
    return *link;
}

// Replaces any sign with the same name. The old Sign is marked removed, and a fresh one built from
// the record is queued, so every Put leads to a job soon.
void LinkEngine::Put(const SignRecord& record)
{
    Remove(record.config.name);
    auto sign = std::make_shared<Sign>(io_, record);
    sign->link = &LinkOf(record.config);
    signs_[record.config.name] = sign;
    Enqueue(sign);
}

// A running job is not interrupted; Pump skips the removed sign and Emit stays silent for it.
// Cancelling the timer makes its wait handler receive an error and return.
void LinkEngine::Remove(const std::string& name)
{
    const auto it = signs_.find(name);
    if (it == signs_.end()) return;
    it->second->removed = true;
    it->second->timer.cancel();
    signs_.erase(it);
}

// A sign in the middle of a job keeps running it; sendNext makes Finish queue it again at once,
// and Pump then sends instead of checking. An idle sign has its poll timer cancelled and is queued
// now.
void LinkEngine::SetDesired(const std::string& name, const Desired& desired)
{
    const auto it = signs_.find(name);
    if (it == signs_.end()) return;
    Sign& sign = *it->second;
    sign.desired = desired;
    sign.sendNext = true;
    sign.failures = 0;  // a new message gets all its tries, even to a sign found offline
    sign.observed.state = SignState::Sending;
    sign.observed.error.clear();
    Emit(sign);
    if (!sign.busy) {
        sign.timer.cancel();
        Enqueue(it->second);
    }
}

// Stops new work: Enqueue and Pump both obey draining_, and the poll timers are cancelled. If a
// link is still busy, done is kept for Finish to post once no link is busy; otherwise it is posted
// now, never called inline.
void LinkEngine::Drain(std::function<void()> done)
{
    draining_ = true;
    for (auto& [name, sign] : signs_) sign->timer.cancel();
    for (auto& [key, link] : links_) {
        if (link->busy) {
            drained_ = std::move(done);
            return;
        }
    }
    asio::post(io_, std::move(done));
}

void LinkEngine::Emit(const Sign& sign)
{
    if (!sign.removed) report_(sign.config.name, sign.observed);
}

void LinkEngine::Schedule(const std::shared_ptr<Sign>& sign, std::chrono::milliseconds delay)
{
    sign->timer.expires_after(delay);
    // A weak pointer, so a waiting timer does not keep a dropped sign alive; a cancelled wait
    // arrives with ec set and returns.
    sign->timer.async_wait([this, weak = std::weak_ptr<Sign>(sign)](const std::error_code& ec) {
        if (ec) return;
        if (const auto s = weak.lock()) Enqueue(s);
    });
}

void LinkEngine::Enqueue(const std::shared_ptr<Sign>& sign)
{
    if (sign->queued || sign->busy || sign->removed || draining_) return;
    sign->queued = true;
    sign->link->queue.push_back(sign);
    Pump(*sign->link);
}

void LinkEngine::Pump(Link& link)
{
    // Starts at most one job per link, because busy is set before Send or Check and ends the loop.
    // Removed signs popped here are dropped.
    while (!link.busy && !draining_ && !link.queue.empty()) {
        const std::shared_ptr<Sign> sign = std::move(link.queue.front());
        link.queue.pop_front();
        sign->queued = false;
        if (sign->removed) continue;
        link.busy = true;
        sign->busy = true;
        if (sign->sendNext && sign->desired) {
            Send(link, sign);
        } else {
            Check(link, sign);
        }
    }
}

// Any reply, even one that reports no running program, stamps lastSeen and clears the error and
// the failure count.
void LinkEngine::Answered(Sign& sign, std::uint16_t fileId, const std::string& alias)
{
    sign.observed.showsFileId = fileId;
    sign.observed.showsAlias = alias;
    sign.observed.lastSeen = NowSeconds();
    sign.observed.error.clear();
    sign.failures = 0;
}

// The running alias decides the state. No desired message gives Idle, and a match gives Confirmed.
// A mismatch starts a send, counted as drift only when the sign was Confirmed or Drifted before,
// so a sign that is wrong on first contact is Sending rather than Drifted.
void LinkEngine::Check(Link& link, const std::shared_ptr<Sign>& sign)
{
    Exchange(link, protocol::BuildAliasFrame(sign->config.id, protocol::AliasRequest{}).bytes, "ALAS",
             [this, &link, sign](const std::string& error, const std::vector<std::uint8_t>& reply) {
                 if (!error.empty()) return Fail(link, sign, error);
                 const protocol::AliasReply running =
                     protocol::DecodeAliasReply(reply, static_cast<int>(reply.size()));
                 if (running.state == protocol::ReplyState::Ok) {
                     Answered(*sign, running.fileId, running.name);
                 } else {
                     // The sign answers but runs nothing.
                     Answered(*sign, 0, {});
                     // Answered was called with file id 0 only to stamp the answer; resetting the
                     // id makes "shows" null for a sign that runs nothing.
                     sign->observed.showsFileId.reset();
                 }
                 Observed& o = sign->observed;
                 if (!sign->desired) {
                     o.state = SignState::Idle;
                     return Finish(link, sign, options_.poll);
                 }
                 if (o.showsFileId && o.showsAlias == sign->desired->alias) {
                     o.state = SignState::Confirmed;
                     return Finish(link, sign, options_.poll);
                 }
                 if (o.state == SignState::Confirmed || o.state == SignState::Drifted) {
                     o.state = SignState::Drifted;
                     metrics_.DriftCorrected();
                 } else {
                     o.state = SignState::Sending;
                 }
                 // Reported before the send, so watchers see Sending or Drifted while the frames
                 // go out.
                 Emit(*sign);
                 Send(link, sign);
             });
}

// Runs three exchanges in a row on the same link, each started from the previous one's callback:
// INST loads the program, PRAM switches to it and ALAS confirms the alias. desired is copied so a
// SetDesired during the send cannot change what is checked at the end; the newer message waits
// through sendNext.
void LinkEngine::Send(Link& link, const std::shared_ptr<Sign>& sign)
{
    sign->sendNext = false;
    const Desired desired = *sign->desired;
    const std::uint16_t id = sign->config.id;
    Exchange(
        link, InstFrame(id, desired.instData), "INST",
        [this, &link, sign, id, desired](const std::string& error, const std::vector<std::uint8_t>& reply) {
            if (!error.empty()) return Fail(link, sign, error);
            // Indexing at kStatusAt is in range, because a successful exchange only completes with
            // a frame longer than kStatusAt, and error cases return above.
            if (reply[kStatusAt] != 0x00)
                return Fail(link, sign,
                            "the program was refused (INST status " + HexByteText(reply[kStatusAt]) + ")");
            Exchange(link, RunFrame(id), "PRAM",
                     [this, &link, sign, id, desired](const std::string& error,
                                                      const std::vector<std::uint8_t>& reply) {
                         if (!error.empty()) return Fail(link, sign, error);
                         if (reply[kStatusAt] != 0x00)
                             return Fail(link, sign,
                                         "the switch to the program was refused (PRAM status " +
                                             HexByteText(reply[kStatusAt]) + ")");
                         Exchange(link, protocol::BuildAliasFrame(id, protocol::AliasRequest{}).bytes, "ALAS",
                                  [this, &link, sign, desired](const std::string& error,
                                                               const std::vector<std::uint8_t>& reply) {
                                      if (!error.empty()) return Fail(link, sign, error);
                                      const protocol::AliasReply running =
                                          protocol::DecodeAliasReply(reply, static_cast<int>(reply.size()));
                                      if (running.state != protocol::ReplyState::Ok)
                                          return Fail(link, sign, "the sign runs no program after the send");
                                      Answered(*sign, running.fileId, running.name);
                                      if (running.name != desired.alias)
                                          return Fail(
                                              link, sign,
                                              "the sign runs \"" + running.name + "\" after the send");
                                      sign->observed.state = SignState::Confirmed;
                                      Finish(link, sign, options_.poll);
                                  });
                     });
        });
}

// Clears busy on both the sign and the link before Pump, so the link can take its next job. While
// draining, the last job to end posts drained_, and std::exchange clears it so it runs only once.
void LinkEngine::Finish(Link& link, const std::shared_ptr<Sign>& sign, std::chrono::milliseconds next)
{
    sign->busy = false;
    Emit(*sign);
    link.busy = false;
    if (!sign->removed && !draining_) {
        if (sign->sendNext) {
            Enqueue(sign);
        } else {
            Schedule(sign, next);
        }
    }
    if (draining_) {
        for (auto& [key, other] : links_) {
            if (other->busy) return;
        }
        if (drained_) asio::post(io_, std::exchange(drained_, nullptr));
        return;
    }
    Pump(link);
}

void LinkEngine::Fail(Link& link, const std::shared_ptr<Sign>& sign, const std::string& reason)
{
    // Fail closes the link before anything else.
    link.Close();  // whatever the sign still sends belongs to no request
    ++sign->failures;
    sign->observed.error = sign->config.Where() + ": " + reason;
    // A failed job retries sooner than the poll. With a 1000 ms time-out the base is 100 ms, so
    // failures 1, 2 and 3 wait 100, 200 and 400 ms, each capped at poll. Once failures exceeds
    // retries (the 4th failure with retries 3), the sign is Offline and waits a full poll.
    std::chrono::milliseconds next = options_.poll;
    if (sign->failures > options_.retries) {
        sign->observed.state = SignState::Offline;
    } else {
        // Growing delays: a tenth of the time-out, doubled for each failure.
        const long long base = std::max<long long>(options_.timeout.count() / 10, 10);
        // The shift is capped at 16 so a long run of failures cannot overflow the delay.
        const long long delay = base << std::min(sign->failures - 1, 16);
        next = std::min<std::chrono::milliseconds>(options_.poll, std::chrono::milliseconds(delay));
    }
    Finish(link, sign, next);
}

// The time-out starts before any open, so connect time counts against it. An open link is reused.
// Otherwise the old handles are dropped through Close, and then a serial port is opened
// synchronously or a TCP connect runs asynchronously. Open and connect errors end the exchange
// through Complete under the same exchange number.
void LinkEngine::Exchange(Link& link, std::vector<std::uint8_t> frame, std::string command, ExchangeDone done)
{
    link.out = std::move(frame);
    link.command = std::move(command);
    link.done = std::move(done);
    link.awaiting = true;
    link.started = std::chrono::steady_clock::now();
    const unsigned exchange = ++link.exchange;
    link.timer.expires_after(options_.timeout);
    link.timer.async_wait([this, &link, exchange](const std::error_code& ec) {
        if (!ec)
            Complete(link, exchange, "no reply within " + std::to_string(options_.timeout.count()) + " ms",
                     {});
    });
    if (link.Open()) return Transmit(link);
    link.Close();
    if (link.serial) {
        link.port = std::make_unique<asio::serial_port>(io_);
        std::error_code ec;
        link.port->open(link.where, ec);
        if (!ec && link.baud > 0) link.port->set_option(asio::serial_port_base::baud_rate(link.baud), ec);
        if (ec) return Complete(link, exchange, "cannot open (" + ec.message() + ")", {});
        return Transmit(link);
    }
    const auto endpoint = TcpEndpoint(link.where);
    if (!endpoint) return Complete(link, exchange, "not an address", {});
    link.socket = std::make_unique<asio::ip::tcp::socket>(io_);
    const unsigned stream = link.stream;
    link.socket->async_connect(*endpoint, [this, &link, stream, exchange](const std::error_code& ec) {
        // A connect that finishes after the link was closed belongs to an old stream and is
        // ignored.
        if (link.stream != stream) return;
        if (ec) return Complete(link, exchange, "cannot connect (" + ec.message() + ")", {});
        std::error_code ignored;
        link.socket->set_option(asio::ip::tcp::no_delay(true), ignored);
        Transmit(link);
    });
}

// Only the first outcome for the current exchange counts: reply, error or time-out. Anything later
// fails the awaiting or number test. done is swapped out before the call because the callback
// usually starts the next Exchange, which stores a new done.
void LinkEngine::Complete(Link& link, unsigned exchange, const std::string& error,
                          std::vector<std::uint8_t> reply)
{
    if (!link.awaiting || link.exchange != exchange) return;
    link.awaiting = false;
    link.timer.cancel();
    metrics_.Exchange(std::chrono::duration<double>(std::chrono::steady_clock::now() - link.started).count(),
                      !error.empty());
    // Any error closes the link, so the next exchange opens or connects afresh.
    if (!error.empty()) link.Close();
    std::exchange(link.done, nullptr)(error, reply);
}

void LinkEngine::Transmit(Link& link)
{
    const unsigned stream = link.stream;
    const auto written = [this, &link, stream](const std::error_code& ec, std::size_t) {
        if (link.stream != stream) return;
        if (ec) return Complete(link, link.exchange, "link lost (" + ec.message() + ")", {});
        // Reading starts only after the whole frame is written.
        StartRead(link);
    };
    if (link.serial) {
        asio::async_write(*link.port, asio::buffer(link.out), written);
    } else {
        asio::async_write(*link.socket, asio::buffer(link.out), written);
    }
}

// Keeps one read pending while an exchange awaits. The handler re-arms it, and it stops once
// Complete clears awaiting.
void LinkEngine::StartRead(Link& link)
{
    // A read still pending from an exchange that timed out serves this one.
    if (!link.awaiting || link.reading || !link.Open()) return;
    link.reading = true;
    const unsigned stream = link.stream;
    const auto handler = [this, &link, stream](const std::error_code& ec, std::size_t n) {
        if (link.stream != stream) return;
        link.reading = false;
        if (ec) return Complete(link, link.exchange, "link lost (" + ec.message() + ")", {});
        for (protocol::StreamPiece& piece :
             link.splitter.Feed(std::span<const std::uint8_t>(link.readBuffer.data(), n))) {
            if (!piece.frame || !link.awaiting) continue;
            std::vector<std::uint8_t> frame = std::move(piece.bytes);
            // Unescaping shrinks the frame in place, and the frame is cut to the length returned.
            frame.resize(protocol::UnescapeReply(frame.data(), frame.size()));
            // 7E 01, id, length, the command letters, the status at least; a late
            // reply to a request that timed out is passed over.
            if (frame.size() > kStatusAt &&
                std::string(frame.begin() + 6, frame.begin() + 10) == link.command)
                Complete(link, link.exchange, {}, std::move(frame));
        }
        // Re-arms the read; it returns without reading when the exchange has already completed.
        StartRead(link);
    };
    if (link.serial) {
        link.port->async_read_some(asio::buffer(link.readBuffer), handler);
    } else {
        link.socket->async_read_some(asio::buffer(link.readBuffer), handler);
    }
}

// Splits at the last colon, so a bare IPv6 literal works: "::1:8080" gives host ::1 and port 8080.
// Only literal addresses parse. The port must be 1 to 5 digits, which keeps stoi in range, and
// then between 1 and 65535.
std::optional<asio::ip::tcp::endpoint> TcpEndpoint(const std::string& address)
{
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::error_code ec;
    const asio::ip::address host = asio::ip::make_address(address.substr(0, colon), ec);
    if (ec) return std::nullopt;
    const std::string port = address.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return std::nullopt;
    return asio::ip::tcp::endpoint(host, static_cast<std::uint16_t>(number));
}

}  // namespace fleet
