#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <optional>
#include <vector>

#include "platform/os_handle.h"
#include "sim/sign/sign.h"
#include "sim/wire/fault.h"
#include "sim/wire/frame_reader.h"
#include "sim/wire/line_pace.h"
#include "sim/wire/pty_link.h"
#include "sim/wire/punctual_wake.h"
#include "sim/wire/reply_plan.h"
#include "sim/wire/sim_log.h"
#include "sim/wire/tcp_listener.h"

namespace sim {

// The signs one link reaches: a single sign that answers every frame, or a bus of
// signs with consecutive ids, each acting on the frames that carry its id.
struct SignLine {
    std::vector<Sign*> signs;
    std::optional<std::uint16_t> firstId;  // set: a bus, signs[k] has the id firstId + k
};

// A TCP listener and the signs its clients reach.
struct TcpLink {
    TcpListener* listener = nullptr;
    const SignLine* line = nullptr;
};

// The signs' one thread: a poll loop over the TCP listeners, every connected client
// and the pty master. Replies that are due later (late or piecewise faults) wait in
// a queue per source, so one slow answer never holds up another client.
class Server {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        int quietGapMs = 30;  // bytes outside frames are reported after this much silence
        // While no client holds the pty open the sign looks again after a wait that
        // starts at ptyFirstRetryUs and doubles up to ptyRetryMs: a client that closes
        // and reopens the line at once (the bench does for every exchange) loses
        // almost nothing, an idle line costs few wake-ups.
        int ptyFirstRetryUs = 100;
        int ptyRetryMs = 10;
        long ptyBaud = 0;                   // paces the pty like a serial line at this speed; 0: no pacing
        std::size_t maxUnsent = 64 * 1024;  // stop reading a source while more replies than this wait
    };

    Server(SimLog& log, const Faults& faults, std::optional<long long> faultCount, Settings settings);

    // Serves until `stop` becomes readable (platform::StopRequests). tcp may be empty
    // and pty null; ptyLine holds the signs the pty reaches. Returns an error
    // message, empty after a stop.
    std::string Run(std::span<const TcpLink> tcp, PtyLink* pty, const SignLine* ptyLine,
                    const platform::OsHandle& stop);

private:
    struct Pending {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
        std::size_t written = 0;
        bool closeAfter = false;
        std::shared_future<void> after{};  // not written before this is ready
    };
    struct Source {
        const SignLine* line = nullptr;  // the signs that hear this source
        FrameReader reader;
        Clock::time_point lastByte;
        std::deque<Pending> out;
        std::size_t unsent = 0;  // bytes in out not yet written
        bool blocked = false;    // the last write would have blocked: wait for POLLOUT
        LinePace txLine;         // replies leave no faster than this line carries them
    };
    // Bytes read from the pty that are still crossing the line.
    struct Inbound {
        std::vector<std::uint8_t> bytes;
        std::size_t fed = 0;
        Clock::time_point readAt;
        LinePace line;
    };
    struct Client {
        platform::OsHandle socket;
        Source source;
        bool peerDone = false;  // the client closed its side; finish writing, then close
        bool dead = false;
    };
    enum class WriteResult { Ok, Gone };

    void Handle(std::vector<ReaderEvent> events, Source& source, bool canClose, Clock::time_point now);
    void Received(Source& source, std::span<const std::uint8_t> bytes, bool canClose, Clock::time_point now);
    WriteResult WriteDue(const platform::OsHandle& handle, Source& source, bool isSocket, bool& closeNow,
                         Clock::time_point now);
    void ServeClient(Client& client, short revents, Clock::time_point now);
    void ServePty(PtyLink& pty, short revents, Clock::time_point now);
    void PtyGone(Clock::time_point now);
    void FeedPtyInbound(Clock::time_point now, bool all);
    void Accept(const TcpLink& link, Clock::time_point now);
    Reply Answer(const SignLine& line, const Request& request);
    bool NextFaulted();

    SimLog& log_;
    Faults faults_;
    std::optional<long long> faultsLeft_;
    Settings settings_;
    std::list<Client> clients_;
    Source pty_;
    Inbound ptyIn_;
    PunctualWake punctual_;  // wakes the loop when the paced pty's bytes have crossed
    Clock::time_point ptyRetryAt_{};
    Clock::duration ptyRetry_{};             // the next wait after the pty was found closed
    Clock::time_point listenPausedUntil_{};  // out of descriptors without a spare: not listening
    bool descriptorsReported_ = false;
};

}  // namespace sim
