#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace shell {

// The frames sent last (by hand or by a page), newest first, as hex text for
// EditHexData. A frame sent again moves to the front rather than appearing twice.
// Kept in the home folder, one frame a line.
class SendHistory {
public:
    static constexpr std::size_t kMaxFrames = 50;
    static constexpr const char* kFileName = "send_history.txt";

    // True when the list changed.
    bool Add(const std::string& frameText);
    const std::deque<std::string>& Frames() const { return frames_; }

    // A missing or unreadable file is an empty history.
    static SendHistory Load(const std::string& path);
    // Replaces the file whole; false when it cannot be written.
    bool Save(const std::string& path) const;

private:
    std::deque<std::string> frames_;
};

}  // namespace shell
