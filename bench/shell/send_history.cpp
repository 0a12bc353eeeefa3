/*
 * Keeps the frames sent last, newest first, each only once and at most kMaxFrames of them, and
 * moves them to and from a text file of one frame a line. Add changes the list in memory, Load
 * builds a new history from the file, and Save replaces the file whole.
 */
#include "bench/shell/send_history.h"

#include <algorithm>
#include <sstream>

#include "platform/atomic_file.h"

namespace shell {

bool SendHistory::Add(const std::string& frameText)
{
    if (frameText.empty()) return false;
    if (!frames_.empty() && frames_.front() == frameText) return false;
    // An older copy goes before the new one is put in front, so sending B to [A, B, C] gives [B,
    // A, C].
    std::erase(frames_, frameText);
    frames_.push_front(frameText);
    if (frames_.size() > kMaxFrames) frames_.resize(kMaxFrames);
    return true;
}

SendHistory SendHistory::Load(const std::string& path)
{
    SendHistory history;
    const auto text = platform::ReadWholeFile(path);
    if (!text) return history;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line) && history.frames_.size() < kMaxFrames) {
        // Drops a Windows line ending; blank lines and repeats are skipped, so the first copy (the
        // newest) is the one kept.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() &&
            std::find(history.frames_.begin(), history.frames_.end(), line) == history.frames_.end())
            history.frames_.push_back(line);
    }
    return history;
}

bool SendHistory::Save(const std::string& path) const
{
    std::string text;
    for (const std::string& frame : frames_) text += frame + '\n';
    return platform::WriteFileAtomically(path, text);
}

}  // namespace shell
