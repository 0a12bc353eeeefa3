#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_access.h"

namespace signlink {

// Records a run in FrameReturn.dat so that another process can follow it: the start
// of the run is written as a whole file atomically; after that each frame costs
// one write whatever the file's size. The file ends with the two progress counters,
// FramesSending and FramesSuccess; a frame's reply is written over them together
// with their new values, so the counters never announce a reply that is not on
// disk. A write stays within one page of the file, which a kill cannot cut; where
// it would not, the record moves on to the next page in three writes, leaving
// blank lines behind. ErrorNo and EndFlag, at the top, are fixed-width values ("5"
// followed by blanks, read trimmed) rewritten in place. Each key is present once.
class ReturnFileWriter {
public:
    // Replaces the [Output] section with ErrorNo = 0, EndFlag = 0, Frames = count;
    // nullopt when the file cannot be written.
    static std::optional<ReturnFileWriter> Begin(const std::string& path, int frames);

    ReturnFileWriter(ReturnFileWriter&& other) noexcept = default;
    ReturnFileWriter& operator=(ReturnFileWriter&& other) = delete;
    ReturnFileWriter(const ReturnFileWriter&) = delete;
    ReturnFileWriter& operator=(const ReturnFileWriter&) = delete;

    // Each returns false when the file could not be written.
    bool SetSending(int framePlusOne);
    // The reply of `frame`, FramesSuccess = frame + 1 and FramesSending = nextSending
    // (the frame about to be sent, plus one), in one write.
    bool StoreReply(int frame, std::span<const std::uint8_t> reply, int nextSending);
    bool SetErrorNo(int code);
    bool SetEndFlag(int flag);

private:
    ReturnFileWriter(platform::PositionalFile file, long long end, long long errorNoAt, long long endFlagAt);
    bool Overwrite(long long at, int value);
    // The counters as they stand at the end of the file.
    std::string Counters() const;
    // Writes `lines` (whole lines, possibly none) over the counters, followed by
    // the counters as they now stand.
    bool Record(const std::string& lines);

    platform::PositionalFile file_;
    long long countersAt_ = 0;       // where the counters begin: the end of the replies
    std::size_t countersBytes_ = 0;  // their length on disk
    long long errorNoAt_ = -1;
    long long endFlagAt_ = -1;
    int sending_ = 0;  // 0: not written yet
    int success_ = 0;  // 0: not written yet
};

// A counter as FrameReturn.dat keeps it: the decimal value padded with blanks to a
// fixed width, so it can be rewritten in place.
std::string FixedWidthValue(int value);

// What SF_GetReturnValue reads back for one frame.
struct ReturnValue {
    int frames = 0;         // Frames
    int framesSuccess = 0;  // FramesSuccess
    std::vector<std::uint8_t> reply;
};

// The stored reply of `frame`: at most min(its _LONG, maxBytes) bytes, and never more
// than its _DATA text holds; a negative or absent length gives none.
ReturnValue ReadReturnValue(const std::string& path, int frame, std::size_t maxBytes);

}  // namespace signlink
