#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/profile_snapshot.h"

namespace signlink {

// A stored frame's data text to bytes, at most maxBytes: two adjacent hex digits
// (either case) make a byte; a blank, CR or LF ends a byte early and is skipped
// between bytes; a lone digit at the very end is dropped. nullopt for any other
// character.
std::optional<std::vector<std::uint8_t>> DataTextToBytes(std::string_view text, std::size_t maxBytes);

// FrameInput.dat as Send reads it: read once per run. Its lines are read as
// ProfileSnapshot reads them (the first [Output] section, names without regard to
// case, the first key of a name, values trimmed and unquoted, "@" absent), but
// each frame's two values are found by its number, not by a lookup of their names.
class FrameInput {
public:
    explicit FrameInput(std::string content);
    // An absent or unreadable file reads as empty.
    static FrameInput Load(const std::string& path);
    // The values point into the text it holds: neither copied nor moved.
    FrameInput(const FrameInput&) = delete;
    FrameInput& operator=(const FrameInput&) = delete;

    // The frame count; nullopt when absent, not a number or outside 0..10000.
    std::optional<int> Count() const;
    // The content of frame k; nullopt when absent, over 640 bytes or not hex text.
    std::optional<std::vector<std::uint8_t>> Frame(int k) const;

private:
    std::string content_;
    std::optional<std::string_view> frames_;  // raw values, views into content_
    std::vector<std::optional<std::string_view>> lengths_;
    std::vector<std::optional<std::string_view>> data_;
};

// "0042" for 42: the frame number part of the per-frame keys.
std::string FrameNumber(int k);

}  // namespace signlink
