#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/capture_file.h"
#include "platform/os_handle.h"
#include "protocol/frame_splitter.h"
#include "tap/command_line.h"

namespace tap {

// The tap's one thread: a poll loop over the listening socket, the stop request and
// both sockets of every connection. Bytes go on as soon as they came in, unchanged;
// the frames among them are captured as they complete. A connection ends when
// either side closes and what it sent has been passed on.
class TapLoop {
public:
    // decode: where the monitor lines go (--decode), or null.
    TapLoop(const TapConfig& config, platform::CaptureFile& capture, std::ostream* decode,
            std::ostream& errors);

    // Serves until `stop` becomes readable; an error message, empty after a stop.
    std::string Run(const platform::OsHandle& listener, const platform::OsHandle& stop);

private:
    // One direction of a connection: what came in on a socket and waits for the other.
    struct Direction {
        protocol::FrameSplitter splitter;
        std::vector<std::uint8_t> pending;
        std::size_t written = 0;
        bool ended = false;  // the sending side closed
    };
    struct Connection {
        platform::OsHandle host;
        platform::OsHandle sign;
        std::uint32_t interfaceId = 0;
        Direction toSign;
        Direction fromSign;
        bool dead = false;
    };

    void Accept(const platform::OsHandle& listener);
    void Receive(Connection& connection, bool fromHost);
    void Send(Connection& connection, bool toHost);
    void Capture(Connection& connection, bool toSign, const std::vector<protocol::StreamPiece>& pieces);
    void Close(Connection& connection);
    void ReportCaptureError();

    TapConfig config_;
    platform::CaptureFile& capture_;
    std::ostream* decode_;
    std::ostream& errors_;
    std::list<Connection> connections_;
    int connectionCount_ = 0;
    platform::OsHandle spare_;  // kept to refuse a connection when descriptors run out
};

// A monitor line for a frame, "HH:MM:SS.uuuuuu [SEND]: 7E 01 ... " (UTC).
std::string MonitorLine(std::chrono::system_clock::time_point when, bool toSign,
                        const std::vector<std::uint8_t>& bytes);

}  // namespace tap
