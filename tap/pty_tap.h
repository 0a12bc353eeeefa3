#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/capture_file.h"
#include "platform/os_handle.h"
#include "protocol/frame_splitter.h"
#include "tap/command_line.h"

namespace tap {

// The tap's serial mode: a pseudo-terminal offered to the host (its path behind a
// symbolic link) and a serial device towards the sign, on one poll loop. Bytes go on
// unchanged, each direction paced as the line at the given rate (a chunk leaves no
// sooner than its bytes could have crossed the line after the ones before it); the
// frames among them are captured as they complete, on one interface named after the
// device and the rate.
class PtyTap {
public:
    PtyTap(const TapConfig& config, platform::CaptureFile& capture, std::ostream* decode,
           std::ostream& errors);

    // hostSide: the pseudo-terminal's master; sign: the open device. Serves until
    // `stop` becomes readable; an error message, empty after a stop.
    std::string Run(const platform::OsHandle& hostSide, const platform::OsHandle& sign,
                    const platform::OsHandle& stop);

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        std::vector<std::uint8_t> bytes;
        std::size_t written = 0;
        Clock::time_point due;  // when the line could have carried it
    };
    struct Direction {
        protocol::FrameSplitter splitter;
        std::deque<Chunk> pending;
        Clock::time_point lineFree{};  // when the line is done with what came before
    };

    bool Receive(const platform::OsHandle& from, Direction& direction, bool toSign);
    bool Send(const platform::OsHandle& to, Direction& direction);
    void Capture(bool toSign, const std::vector<protocol::StreamPiece>& pieces);

    TapConfig config_;
    platform::CaptureFile& capture_;
    std::ostream* decode_;
    std::ostream& errors_;
    std::uint32_t interfaceId_ = 0;
    std::chrono::nanoseconds byteTime_;
    Direction toSign_;
    Direction fromSign_;
};

}  // namespace tap
