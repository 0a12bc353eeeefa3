/*
 * Runs the TCP tap. Run rebuilds the poll list each pass: stop, listener, then a host and sign
 * pair for each connection in list order. Receive appends to the direction's pending bytes,
 * captures the frames, and at once tries Send towards the other side. Send writes from the written
 * offset and empties the buffer once all is sent. A connection is marked dead on a write failure,
 * on an error with no input, or once an ended side's bytes are all passed on. Dead connections are
 * dropped after each pass, and only then is a new one accepted.
 */
#include "tap/tap_loop.h"

#include <array>
#include <cstdio>

#include "platform/stream_io.h"
#include "platform/tcp_client.h"
#include "protocol/frame_text.h"

namespace tap {
namespace {

// A sign that is not there must not hold the loop long.
constexpr int kConnectTimeoutMs = 2000;
// Reading stops while this much waits for a slow reader on the other side.
constexpr std::size_t kMaxPending = 256 * 1024;

}  // namespace

std::string MonitorLine(std::chrono::system_clock::time_point when, bool toSign,
                        const std::vector<std::uint8_t>& bytes)
{
    using namespace std::chrono;
    // Microseconds since midnight UTC. For example, 3,723,000,042 µs gives hour 1, minute 62%60=2,
    // second 3723%60=3 and fraction 42, printed as "01:02:03.000042".
    const auto micros = duration_cast<microseconds>(when.time_since_epoch()).count() % (86'400LL * 1'000'000);
    std::array<char, 32> clock{};
    std::snprintf(clock.data(), clock.size(), "%02lld:%02lld:%02lld.%06lld", micros / 3'600'000'000LL,
                  micros / 60'000'000 % 60, micros / 1'000'000 % 60, micros % 1'000'000);
    return std::string(clock.data()) + (toSign ? " [SEND]: " : " [RECV]: ") + protocol::HexText(bytes);
}

TapLoop::TapLoop(const TapConfig& config, platform::CaptureFile& capture, std::ostream* decode,
                 std::ostream& errors)
    : config_(config),
      capture_(capture),
      decode_(decode),
      errors_(errors),
      spare_(platform::OpenSpareHandle())
{
}

std::string TapLoop::Run(const platform::OsHandle& listener, const platform::OsHandle& stop)
{
    std::vector<platform::PollEntry> entries;
    std::string error;
    while (true) {
        // The list is rebuilt each pass because connections come and go between passes.
        entries.clear();
        entries.push_back({stop.Get(), platform::kPollIn, 0});
        entries.push_back({listener.Get(), platform::kPollIn, 0});
        for (Connection& c : connections_) {
            short hostEvents = 0;
            short signEvents = 0;
            // A side that ended, or whose direction holds 256 KiB or more, is not polled for
            // input, which holds it back.
            if (!c.toSign.ended && c.toSign.pending.size() < kMaxPending) hostEvents |= platform::kPollIn;
            if (!c.fromSign.ended && c.fromSign.pending.size() < kMaxPending) signEvents |= platform::kPollIn;
            if (c.fromSign.written < c.fromSign.pending.size()) hostEvents |= platform::kPollOut;
            if (c.toSign.written < c.toSign.pending.size()) signEvents |= platform::kPollOut;
            entries.push_back({c.host.Get(), hostEvents, 0});
            entries.push_back({c.sign.Get(), signEvents, 0});
        }
        // No deadline is given: only socket activity or a stop request wakes the loop.
        const platform::PollOutcome outcome = platform::PollHandles(entries, std::nullopt, error);
        if (outcome == platform::PollOutcome::Interrupted) continue;
        if (outcome == platform::PollOutcome::Failed) return error;
        if (entries[0].revents != 0) break;

        // Entries from index 2 come in host and sign pairs in list order. Dead connections are
        // removed only after this walk and new ones added after it, so the indexes stay aligned.
        std::size_t at = 2;
        for (Connection& c : connections_) {
            const short host = entries[at++].revents;
            const short sign = entries[at++].revents;
            // An error or invalid handle closes the connection only when neither side also has
            // input, so readable bytes are drained first.
            const short gone = platform::kPollError | platform::kPollInvalid;
            if (host & (platform::kPollIn | platform::kPollHangUp)) Receive(c, true);
            if (!c.dead && (sign & (platform::kPollIn | platform::kPollHangUp))) Receive(c, false);
            if (!c.dead && (host & platform::kPollOut)) Send(c, true);
            if (!c.dead && (sign & platform::kPollOut)) Send(c, false);
            if (!c.dead && ((host | sign) & gone) && !(host & platform::kPollIn) &&
                !(sign & platform::kPollIn))
                Close(c);
            // A side that closed ends the connection once its bytes are passed on.
            const bool toSignDone = c.toSign.ended && c.toSign.written == c.toSign.pending.size();
            const bool fromSignDone = c.fromSign.ended && c.fromSign.written == c.fromSign.pending.size();
            if (!c.dead && (toSignDone || fromSignDone)) Close(c);
        }
        // New connections are accepted after the removal, so they are first polled in the next
        // pass.
        connections_.remove_if([](const Connection& c) { return c.dead; });
        if (entries[1].revents != 0) Accept(listener);
    }
    // Close captures each partial frame; bytes still pending are not sent.
    for (Connection& c : connections_) Close(c);
    connections_.clear();
    return {};
}

void TapLoop::Accept(const platform::OsHandle& listener)
{
    platform::Accepted accepted = platform::AcceptConnection(listener);
    // Giving up the spare frees one descriptor, so the second accept can take the waiting
    // connection and reset it at once. The spare is then opened again for next time.
    if (accepted.status == platform::IoStatus::Failed && accepted.outOfHandles && spare_.Valid()) {
        // Out of descriptors the waiting connection would keep the listener ready for
        // ever: the spare one is given up to take it and close it at once.
        spare_.Reset();
        accepted = platform::AcceptConnection(listener);
        accepted.socket.Reset();
        spare_ = platform::OpenSpareHandle();
        errors_ << "signtap: out of descriptors, a connection was refused\n";
        return;
    }
    // WouldBlock and Interrupted return quietly; only a failure is reported.
    if (accepted.status != platform::IoStatus::Done) {
        if (accepted.status == platform::IoStatus::Failed)
            errors_ << "signtap: cannot take a connection: " << accepted.error << '\n';
        return;
    }
    // The connect blocks for up to 2000 ms, and no other connection is served meanwhile.
    platform::Result<platform::TcpClient> sign =
        platform::TcpClient::Connect(config_.to.host, config_.to.port, kConnectTimeoutMs);
    if (!sign) {
        // The accepted socket goes out of scope on return, and no Connection is created.
        errors_ << "signtap: cannot connect to the sign at " << config_.to.Text() << ": " << sign.error().what
                << "; the host's connection is closed\n";
        return;
    }
    // A list keeps references to connections valid while others are added or removed.
    Connection& c = connections_.emplace_back();
    c.host = std::move(accepted.socket);
    c.sign = sign->TakeHandle();
    c.interfaceId =
        capture_.AddInterface(config_.to.Text() + " (connection " + std::to_string(++connectionCount_) + ")");
    ReportCaptureError();
}

void TapLoop::Receive(Connection& c, bool fromHost)
{
    Direction& direction = fromHost ? c.toSign : c.fromSign;
    std::array<std::uint8_t, 16 * 1024> buffer{};
    // Reads until WouldBlock, end or the limit; pending can pass kMaxPending by at most one 16 KiB
    // read.
    while (direction.pending.size() < kMaxPending) {
        const platform::IoResult result = platform::ReceiveSome(fromHost ? c.host : c.sign, buffer);
        if (result.status == platform::IoStatus::Interrupted) continue;
        if (result.status == platform::IoStatus::WouldBlock) break;
        // Zero bytes means the peer closed, and a failure is treated the same. Run closes the
        // connection once the ended direction is fully forwarded.
        if (result.status == platform::IoStatus::Failed || result.count == 0) {
            direction.ended = true;
            break;
        }
        const std::span<const std::uint8_t> bytes(buffer.data(), result.count);
        direction.pending.insert(direction.pending.end(), bytes.begin(), bytes.end());
        Capture(c, fromHost, direction.splitter.Feed(bytes));
        // Send may close the connection, hence the dead check before reading again.
        Send(c, !fromHost);
        if (c.dead) return;
    }
}

void TapLoop::Send(Connection& c, bool toHost)
{
    Direction& direction = toHost ? c.fromSign : c.toSign;
    while (direction.written < direction.pending.size()) {
        const platform::IoResult result = platform::SendSome(
            toHost ? c.host : c.sign, std::span(direction.pending).subspan(direction.written));
        if (result.status == platform::IoStatus::Interrupted) continue;
        if (result.status == platform::IoStatus::WouldBlock) return;
        // A write failure closes the whole connection at once, dropping unsent bytes both ways.
        if (result.status == platform::IoStatus::Failed) {
            Close(c);
            return;
        }
        direction.written += result.count;
    }
    // The buffer is reset only after everything went out; a partial send leaves written in place
    // for the next writable poll.
    direction.pending.clear();
    direction.written = 0;
}

void TapLoop::Capture(Connection& c, bool toSign, const std::vector<protocol::StreamPiece>& pieces)
{
    const auto now = platform::CaptureFile::Clock::now();
    for (const protocol::StreamPiece& piece : pieces) {
        capture_.Packet(c.interfaceId, now,
                        toSign ? protocol::CaptureDirection::ToSign : protocol::CaptureDirection::FromSign,
                        piece.bytes);
        if (decode_ && piece.frame) *decode_ << MonitorLine(now, toSign, piece.bytes) << std::endl;
    }
    ReportCaptureError();
}

void TapLoop::Close(Connection& c)
{
    // Close can be reached from Send inside Receive and again from Run, so a second call does
    // nothing.
    if (c.dead) return;
    c.dead = true;
    for (bool toSign : {true, false}) {
        // The splitter's unfinished tail is captured before the handles are reset.
        if (auto rest = (toSign ? c.toSign : c.fromSign).splitter.Flush()) Capture(c, toSign, {*rest});
    }
    c.host.Reset();
    c.sign.Reset();
}

void TapLoop::ReportCaptureError()
{
    if (const std::string error = capture_.TakeError(); !error.empty())
        errors_ << "signtap: " << error << "; forwarding goes on\n";
}

}  // namespace tap
