#include "sim/wire/server.h"

#include <algorithm>
#include <cstdio>

#include "platform/stream_io.h"
#include "protocol/wire_frame.h"

namespace sim {
namespace {

using Clock = Server::Clock;

constexpr std::size_t kReadChunk = 4096;
// How long the listener is left alone when a connection can be neither taken nor turned away.
constexpr auto kListenPause = std::chrono::milliseconds(100);

const char* AnomalyTag(ReaderEvent::Kind kind)
{
    switch (kind) {
        case ReaderEvent::Kind::BadLength:
            return "BAD LENGTH";
        case ReaderEvent::Kind::BadEscape:
            return "BAD ESCAPE";
        case ReaderEvent::Kind::BadCheck:
            return "BAD CHECK";
        case ReaderEvent::Kind::BadEnd:
            return "BAD END";
        case ReaderEvent::Kind::Unframed:
            return "UNFRAMED";
        case ReaderEvent::Kind::Frame:
            return "RX";
    }
    return "?";
}

// The end marker crosses the line as one: a client stops reading at the closing 7E
// and closes the port at once, so the marker's 00 must already be there; written
// after that 7E it could land in the client's next exchange.
template <typename Pending>
bool EndsWithEndMarker(const Pending& pending)
{
    return pending.bytes.size() >= 2 && pending.bytes[pending.bytes.size() - 2] == 0x7E;
}

void Earliest(std::optional<Clock::time_point>& wake, Clock::time_point at)
{
    if (!wake || at < *wake) wake = at;
}

// A reply waits while the file it answers is being stored.
template <typename Pending>
bool Ready(const Pending& pending)
{
    return !pending.after.valid() ||
           pending.after.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A reply crosses the line in batches of at most this much line time, so a fast line
// need not wake the sign for every byte it carries (an acknowledgement at 115200 baud
// leaves in one write, once all of it has crossed).
constexpr auto kReplyBatch = std::chrono::milliseconds(2);

// How many of a reply's waiting bytes the next write carries. The batches are counted
// back from the reply's end: its last bytes leave the moment they have crossed, after
// a whole batch's sleep (a wake-up soon after another comes late on a busy machine).
template <typename Pending>
std::size_t NextBatch(const LinePace& line, const Pending& pending)
{
    const std::size_t left = pending.bytes.size() - pending.written;
    if (!line.Paced() || left == 0) return left;
    const auto perBatch = static_cast<std::size_t>(std::max<long long>(1, kReplyBatch / line.ByteTime()));
    std::size_t count = (left - 1) % perBatch + 1;
    if (count + 1 == left && EndsWithEndMarker(pending)) ++count;  // the closing 7E goes with its 00
    return count;
}

// How many of the inbound bytes still on the line must cross before a frame may end
// there: through the byte after the next 7E, or all of them.
std::size_t UntilFrameMayEnd(const std::vector<std::uint8_t>& bytes, std::size_t fed)
{
    if (fed > 0 && bytes[fed - 1] == 0x7E) return 1;
    const auto marker = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(fed), bytes.end(), 0x7E);
    const auto through = static_cast<std::size_t>(marker - bytes.begin()) + 2;
    return std::min(through, bytes.size()) - fed;
}

// How soon a reply that waits for the store is looked at again.
constexpr auto kStoreCheck = std::chrono::milliseconds(5);

}  // namespace

Server::Server(SimLog& log, const Faults& faults, std::optional<long long> faultCount, Settings settings)
    : log_(log), faults_(faults), faultsLeft_(faultCount), settings_(settings)
{
    pty_.txLine = LinePace(settings.ptyBaud);
    ptyIn_.line = LinePace(settings.ptyBaud);
}

bool Server::NextFaulted()
{
    if (!faults_.Any()) return false;
    if (!faultsLeft_) return true;
    if (*faultsLeft_ <= 0) return false;
    --*faultsLeft_;
    return true;
}

// On a bus every sign hears every frame: the one it is addressed to acts on it and
// answers; a frame to all signs is acted on by each and answered by none, as their
// answers would collide on the line; a frame to an id not on the bus goes unanswered.
Reply Server::Answer(const SignLine& line, const Request& request)
{
    if (!line.firstId) return line.signs.front()->Answer(request);
    Reply none;
    none.silent = true;
    if (request.signId == protocol::kAllSignsId) {
        for (Sign* sign : line.signs) sign->Answer(request);
        return none;
    }
    if (request.signId < *line.firstId) return none;
    const auto index = static_cast<std::size_t>(request.signId - *line.firstId);
    return index < line.signs.size() ? line.signs[index]->Answer(request) : none;
}

void Server::Handle(std::vector<ReaderEvent> events, Source& source, bool canClose, Clock::time_point now)
{
    static const Faults kNoFaults;
    for (ReaderEvent& event : events) {
        log_.Write(AnomalyTag(event.kind), event.raw);
        if (event.kind == ReaderEvent::Kind::Unframed) {
            // Bytes outside frames carry no id: every sign on the line hears them.
            for (Sign* sign : source.line->signs) sign->Unframed(event.raw);
            continue;
        }
        if (event.kind != ReaderEvent::Kind::Frame) continue;

        const Reply reply = Answer(*source.line, event.request);
        const ReplyPlan plan = PlanReply(event.request, reply, NextFaulted() ? faults_ : kNoFaults);
        // Pieces follow whatever is still queued for this source, in order.
        Clock::time_point at = source.out.empty() ? now : std::max(now, source.out.back().due);
        for (const ReplyPiece& piece : plan.pieces) {
            at += std::chrono::milliseconds(piece.delayMs);
            source.out.push_back({at, piece.bytes, 0, false, reply.after});
            source.unsent += piece.bytes.size();
        }
        if (plan.closeAfter && canClose) {
            if (source.out.empty()) source.out.push_back({at, {}, 0, false, {}});
            source.out.back().closeAfter = true;
        }
    }
}

void Server::Received(Source& source, std::span<const std::uint8_t> bytes, bool canClose,
                      Clock::time_point now)
{
    source.lastByte = now;
    Handle(source.reader.Feed(bytes), source, canClose, now);
}

Server::WriteResult Server::WriteDue(const platform::OsHandle& handle, Source& source, bool isSocket,
                                     bool& closeNow, Clock::time_point now)
{
    source.blocked = false;
    while (!source.out.empty() && source.out.front().due <= now && Ready(source.out.front())) {
        Pending& head = source.out.front();
        while (head.written < head.bytes.size()) {
            const std::uint8_t* at = head.bytes.data() + head.written;
            const std::size_t waiting = head.bytes.size() - head.written;
            std::size_t left = source.txLine.Take(head.due, now, waiting);
            if (left + 1 == waiting && EndsWithEndMarker(head)) {
                source.txLine.GiveBack(1);  // the closing 7E waits for its 00
                --left;
            }
            if (left == 0) return WriteResult::Ok;  // the next byte is still on the line
            const std::span<const std::uint8_t> bytes(at, left);
            const platform::IoResult sent =
                isSocket ? platform::SendSome(handle, bytes) : platform::WriteSome(handle, bytes);
            if (sent.count < left) source.txLine.GiveBack(left - sent.count);
            if (sent.status == platform::IoStatus::Interrupted) continue;
            if (sent.status == platform::IoStatus::WouldBlock) {
                source.blocked = true;
                source.txLine.Stall(now);
                return WriteResult::Ok;
            }
            if (sent.status != platform::IoStatus::Done || sent.count == 0) return WriteResult::Gone;
            head.written += sent.count;
            source.unsent -= sent.count;
        }
        const bool close = head.closeAfter;
        source.out.pop_front();
        if (close) {
            closeNow = true;
            return WriteResult::Ok;
        }
    }
    return WriteResult::Ok;
}

void Server::Accept(const TcpLink& link, Clock::time_point now)
{
    while (true) {
        TcpListener::Accepted next = link.listener->Accept();
        if (next.status == TcpListener::AcceptStatus::Client) {
            clients_.emplace_back();
            clients_.back().socket = std::move(next.socket);
            clients_.back().source.line = link.line;
            continue;
        }
        if (next.status == TcpListener::AcceptStatus::None) return;
        // Out of descriptors: said once, not for every connection turned away.
        if (!descriptorsReported_)
            std::fprintf(stderr,
                         "signsim: out of file descriptors with %zu clients: new connections are closed "
                         "until some end\n",
                         clients_.size());
        descriptorsReported_ = true;
        if (next.status == TcpListener::AcceptStatus::Stalled) {
            listenPausedUntil_ = now + kListenPause;
            return;
        }
    }
}

void Server::ServeClient(Client& client, short revents, Clock::time_point now)
{
    if (revents & platform::kPollIn) {
        std::uint8_t buffer[kReadChunk];
        const platform::IoResult got = platform::ReceiveSome(client.socket, buffer);
        if (got.status == platform::IoStatus::Done && got.count > 0) {
            Received(client.source, std::span(buffer, got.count), true, now);
        } else if (got.status == platform::IoStatus::Done) {
            client.peerDone = true;
            Handle(client.source.reader.Finish(), client.source, true, now);
        } else if (got.status == platform::IoStatus::Failed) {
            client.dead = true;
        }
    } else if (revents & (platform::kPollError | platform::kPollHangUp | platform::kPollInvalid)) {
        client.dead = true;
    }
}

void Server::PtyGone(Clock::time_point now)
{
    // The client closed the slave: what it did not read is gone with it, and so is
    // any reply still queued for it.
    FeedPtyInbound(now, true);
    Handle(pty_.reader.Finish(), pty_, false, now);
    pty_.out.clear();
    pty_.unsent = 0;
    pty_.blocked = false;
    if (ptyRetry_ == Clock::duration::zero())
        ptyRetry_ = std::chrono::microseconds(settings_.ptyFirstRetryUs);
    ptyRetryAt_ = now + ptyRetry_;
    ptyRetry_ = std::min<Clock::duration>(ptyRetry_ * 2, std::chrono::milliseconds(settings_.ptyRetryMs));
}

void Server::FeedPtyInbound(Clock::time_point now, bool all)
{
    std::size_t left = ptyIn_.bytes.size() - ptyIn_.fed;
    if (!all) left = ptyIn_.line.Take(ptyIn_.readAt, now, left);
    if (left == 0) return;
    const std::span<const std::uint8_t> arrived(ptyIn_.bytes.data() + ptyIn_.fed, left);
    ptyIn_.fed += left;
    // The sign takes the bytes when they have crossed, not when the loop woke to see
    // that: a wake that came late does not make the answer late.
    Received(pty_, arrived, false, !all && ptyIn_.line.Paced() ? ptyIn_.line.Crossed() : now);
    if (ptyIn_.fed == ptyIn_.bytes.size()) {
        ptyIn_.bytes.clear();
        ptyIn_.fed = 0;
    }
}

void Server::ServePty(PtyLink& pty, short revents, Clock::time_point now)
{
    if (revents & platform::kPollIn) {
        // One chunk at a time: the next is read once this one has crossed the line.
        ptyIn_.bytes.resize(kReadChunk);
        const platform::IoResult got = platform::ReadSome(pty.Master(), ptyIn_.bytes);
        ptyIn_.bytes.resize(got.count);
        if (got.status == platform::IoStatus::Done && got.count > 0) {
            ptyRetry_ = Clock::duration::zero();
            ptyIn_.readAt = now;
            FeedPtyInbound(now, false);
            return;
        }
        if (got.status == platform::IoStatus::WouldBlock || got.status == platform::IoStatus::Interrupted)
            return;
        PtyGone(now);  // EIO: no slave is open
    } else if (revents & (platform::kPollHangUp | platform::kPollError)) {
        PtyGone(now);
    }
}

std::string Server::Run(std::span<const TcpLink> tcp, PtyLink* pty, const SignLine* ptyLine,
                        const platform::OsHandle& stop)
{
    pty_.line = ptyLine;
    std::vector<platform::PollEntry> fds;
    std::vector<Client*> polled;
    while (true) {
        const Clock::time_point now = Clock::now();
        const auto gap = std::chrono::milliseconds(settings_.quietGapMs);
        std::optional<Clock::time_point> wake;
        std::optional<Clock::time_point> paceWake;  // when the paced pty's next bytes have crossed

        // Bytes outside frames are reported once their source has been quiet a while.
        // A source the sign is not reading (its replies wait, or its bytes are still on
        // the line) is not quiet: a frame's start marker read just before would be cut off.
        auto flushQuiet = [&](Source& source, bool canClose, bool heldBack) {
            if (!source.reader.HasPendingUnframed()) return;
            if (heldBack) {
                source.lastByte = now;
                return;
            }
            if (now - source.lastByte >= gap)
                Handle(source.reader.FlushUnframed(), source, canClose, now);
            else
                Earliest(wake, source.lastByte + gap);
        };

        for (Client& client : clients_) {
            if (client.dead) continue;
            flushQuiet(client.source, true, client.source.unsent > settings_.maxUnsent);
            bool closeNow = false;
            if (WriteDue(client.socket, client.source, true, closeNow, now) == WriteResult::Gone ||
                closeNow || (client.peerDone && client.source.out.empty()))
                client.dead = true;
        }
        clients_.remove_if([](const Client& c) { return c.dead; });

        if (pty) {
            FeedPtyInbound(now, false);
            // Bytes still on the line matter to the sign only once a frame may end.
            if (!ptyIn_.bytes.empty())
                Earliest(paceWake,
                         ptyIn_.line.DoneAt(ptyIn_.readAt, UntilFrameMayEnd(ptyIn_.bytes, ptyIn_.fed)));
            flushQuiet(pty_, false, !ptyIn_.bytes.empty() || pty_.unsent > settings_.maxUnsent);
            bool ignored = false;
            if (now >= ptyRetryAt_ && WriteDue(pty->Master(), pty_, false, ignored, now) == WriteResult::Gone)
                PtyGone(now);
            if (now < ptyRetryAt_) Earliest(wake, ptyRetryAt_);
        }

        fds.clear();
        polled.clear();
        fds.push_back({stop.Get(), platform::kPollIn, 0});
        const bool paused = now < listenPausedUntil_;
        for (const TcpLink& link : tcp)
            fds.push_back(
                {link.listener->Socket().Get(), static_cast<short>(paused ? 0 : platform::kPollIn), 0});
        if (paused && !tcp.empty()) Earliest(wake, listenPausedUntil_);
        const std::size_t ptyIndex = fds.size();
        if (pty && now >= ptyRetryAt_) {
            const short in =
                ptyIn_.bytes.empty() && pty_.unsent <= settings_.maxUnsent ? platform::kPollIn : 0;
            fds.push_back(
                {pty->Master().Get(), static_cast<short>(in | (pty_.blocked ? platform::kPollOut : 0)), 0});
            if (!pty_.blocked && !pty_.out.empty()) {
                const Pending& next = pty_.out.front();
                if (Ready(next))
                    Earliest(paceWake, pty_.txLine.DoneAt(next.due, NextBatch(pty_.txLine, next)));
                else
                    Earliest(wake, now + kStoreCheck);
            }
        }
        const std::size_t firstClient = fds.size();
        for (Client& client : clients_) {
            // A client that does not read its replies is not read either, until they drain.
            short events =
                client.peerDone || client.source.unsent > settings_.maxUnsent ? 0 : platform::kPollIn;
            if (client.source.blocked)
                events |= platform::kPollOut;
            else if (!client.source.out.empty())
                Earliest(wake, Ready(client.source.out.front()) ? client.source.out.front().due
                                                                : now + kStoreCheck);
            fds.push_back({client.socket.Get(), events, 0});
            polled.push_back(&client);
        }

        // A wake is a point in time, not a wait, so the loop does not drift; the line's
        // wakes are kept to the microsecond, the others may come a little late.
        std::optional<Clock::time_point> sleepUntil = wake;
        const bool punctual = paceWake && (!wake || *paceWake <= *wake);
        if (punctual) sleepUntil = punctual_.SleepUntil(*paceWake);
        std::string error;
        const Clock::time_point asleep = Clock::now();
        const platform::PollOutcome outcome = platform::PollHandles(fds, sleepUntil, error);
        if (punctual && outcome == platform::PollOutcome::TimedOut) {
            if (*sleepUntil > asleep) punctual_.Woke(*sleepUntil, Clock::now());  // it did sleep
            PunctualWake::WaitOut(*paceWake);
        }
        if (outcome == platform::PollOutcome::Interrupted) continue;
        if (outcome == platform::PollOutcome::Failed) return error;
        if (fds[0].revents) return {};
        const Clock::time_point after = Clock::now();
        for (std::size_t i = 0; i < tcp.size(); ++i)
            if (fds[1 + i].revents & platform::kPollIn) Accept(tcp[i], after);
        if (ptyIndex < firstClient) ServePty(*pty, fds[ptyIndex].revents, after);
        for (std::size_t i = 0; i < polled.size(); ++i)
            ServeClient(*polled[i], fds[firstClient + i].revents, after);
    }
}

}  // namespace sim
