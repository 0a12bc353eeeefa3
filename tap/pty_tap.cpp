/*
 * Runs the serial tap as one poll loop over the stop handle, the pseudo-terminal's master and the
 * sign's device. Each pass reads a side only while the queue it feeds holds under kMaxPending
 * bytes. It asks to write a side only when the front chunk of the queue draining to it is due;
 * otherwise the earliest due time becomes the poll's deadline. Receive captures frames at read
 * time and queues the bytes with the time the line would finish them. Send writes due chunks in
 * order. After a stop, each splitter's unfinished tail is captured.
 */
#include "tap/pty_tap.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/serial_line.h"
#include "platform/stream_io.h"
#include "tap/tap_loop.h"

namespace tap {
namespace {

// Input waiting is left on the device while this much waits to go on, so a host
// that stops reading holds back the sign rather than the tap's memory.
constexpr std::size_t kMaxPending = 1 << 16;

}  // namespace

PtyTap::PtyTap(const TapConfig& config, platform::CaptureFile& capture, std::ostream* decode,
               std::ostream& errors)
    : config_(config),
      capture_(capture),
      decode_(decode),
      errors_(errors),
      byteTime_(platform::ByteTime(config.baud))
{
    // One interface serves the whole run, named after the device and rate, for example "ttyS1
    // 9600".
    interfaceId_ = capture_.AddInterface(config_.device + " " + std::to_string(config_.baud));
}

std::string PtyTap::Run(const platform::OsHandle& hostSide, const platform::OsHandle& sign,
                        const platform::OsHandle& stop)
{
    std::string error;
    std::vector<platform::PollEntry> entries;
    while (true) {
        // Counts bytes not yet written, including the unwritten tail of a partly written front
        // chunk.
        const auto waiting = [](const Direction& d) {
            std::size_t total = 0;
            for (const Chunk& chunk : d.pending) total += chunk.bytes.size() - chunk.written;
            return total;
        };
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> wake;
        short hostEvents = 0;
        short signEvents = 0;
        // Host bytes fill toSign_, so the host is read only while toSign_ has room, and likewise
        // the sign for fromSign_.
        if (waiting(toSign_) < kMaxPending) hostEvents |= platform::kPollIn;
        if (waiting(fromSign_) < kMaxPending) signEvents |= platform::kPollIn;
        // A chunk whose time has come waits for its side to take it; one still on the
        // line wakes the loop when it is due.
        for (auto [direction, events] :
             {std::pair{&toSign_, &signEvents}, std::pair{&fromSign_, &hostEvents}}) {
            if (direction->pending.empty()) continue;
            const Clock::time_point due = direction->pending.front().due;
            if (due <= now)
                *events |= platform::kPollOut;
            else
                wake = wake ? std::min(*wake, due) : due;
        }
        // The entry order stop, host, sign is relied on by the indexes 0, 1 and 2 below.
        entries = {
            {stop.Get(), platform::kPollIn, 0}, {hostSide.Get(), hostEvents, 0}, {sign.Get(), signEvents, 0}};
        const platform::PollOutcome outcome = platform::PollHandles(entries, wake, error);
        if (outcome == platform::PollOutcome::Interrupted) continue;
        if (outcome == platform::PollOutcome::Failed) return error;
        // A stop wins over anything else reported in the same pass.
        if (entries[0].revents != 0) break;
        if ((entries[1].revents & platform::kPollIn) && !Receive(hostSide, toSign_, true))
            return "the host's pseudo-terminal failed";
        // Hang-up counts as input for the sign, so a closed device shows up as a failed read and
        // ends Run with an error.
        if ((entries[2].revents & (platform::kPollIn | platform::kPollHangUp)) &&
            !Receive(sign, fromSign_, false))
            return "cannot read " + config_.device;
        if ((entries[2].revents & platform::kPollOut) && !Send(sign, toSign_))
            return "cannot write " + config_.device;
        // A host that closed its end loses what was meant for it, as on a line.
        if ((entries[1].revents & platform::kPollOut) && !Send(hostSide, fromSign_))
            fromSign_.pending.clear();
    }
    // Bytes still queued are not sent after a stop; only the splitters' partial frames are written
    // to the capture.
    for (const bool toSign : {true, false}) {
        if (auto rest = (toSign ? toSign_ : fromSign_).splitter.Flush()) Capture(toSign, {*rest});
    }
    return {};
}

bool PtyTap::Receive(const platform::OsHandle& from, Direction& direction, bool toSign)
{
    std::array<std::uint8_t, 4096> buffer{};
    const platform::IoResult got = platform::ReadSome(from, buffer);
    // Nothing was read, so there is nothing to queue, and the loop keeps going.
    if (got.status == platform::IoStatus::WouldBlock || got.status == platform::IoStatus::Interrupted)
        return true;
    // The host's side reads as ended or failed while no program holds the
    // pseudo-terminal open; the tap holds it itself, so that is not expected.
    if (got.status != platform::IoStatus::Done || got.count == 0) return false;
    const std::span<const std::uint8_t> bytes(buffer.data(), got.count);
    // Frames are captured when they arrive, before the pacing delay, so capture times mark arrival
    // at the tap.
    Capture(toSign, direction.splitter.Feed(bytes));
    const Clock::time_point now = Clock::now();
    // If byteTime_ is 1 ms and the line is idle at t, 10 bytes give lineFree t+10 ms. Five more
    // bytes arriving at t+2 ms start at t+10 ms and are due at t+15 ms.
    const Clock::time_point start = std::max(now, direction.lineFree);
    direction.lineFree = start + byteTime_ * static_cast<long long>(got.count);
    direction.pending.push_back({{bytes.begin(), bytes.end()}, 0, direction.lineFree});
    return true;
}

bool PtyTap::Send(const platform::OsHandle& to, Direction& direction)
{
    // The clock is read again for each chunk, and writing stops at the first chunk not yet due.
    while (!direction.pending.empty() && direction.pending.front().due <= Clock::now()) {
        Chunk& chunk = direction.pending.front();
        const platform::IoResult put = platform::WriteSome(to, std::span(chunk.bytes).subspan(chunk.written));
        // After a partial write the chunk stays at the front with written advanced, and the next
        // writable poll resumes it.
        if (put.status == platform::IoStatus::WouldBlock || put.status == platform::IoStatus::Interrupted)
            return true;
        if (put.status != platform::IoStatus::Done) return false;
        chunk.written += put.count;
        if (chunk.written == chunk.bytes.size()) direction.pending.pop_front();
    }
    return true;
}

// Every piece gets the capture, all stamped with one time, but only pieces flagged as frames go to
// the decode stream. A capture error is reported without stopping forwarding.
void PtyTap::Capture(bool toSign, const std::vector<protocol::StreamPiece>& pieces)
{
    const auto now = platform::CaptureFile::Clock::now();
    for (const protocol::StreamPiece& piece : pieces) {
        capture_.Packet(interfaceId_, now,
                        toSign ? protocol::CaptureDirection::ToSign : protocol::CaptureDirection::FromSign,
                        piece.bytes);
        if (decode_ && piece.frame) *decode_ << MonitorLine(now, toSign, piece.bytes) << std::endl;
    }
    if (const std::string error = capture_.TakeError(); !error.empty())
        errors_ << "signtap: " << error << "; forwarding goes on\n";
}

}  // namespace tap
