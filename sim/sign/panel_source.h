#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "display/panel_state.h"
#include "display/shared_bytes.h"

namespace sim {

// A downloaded picture file and, once a panel thread needed it, its pixels: the first
// thread to ask decodes it, the others wait for that one.
class PictureSlot {
public:
    using Decoder = std::shared_ptr<const display::Picture> (*)(std::span<const std::uint8_t> file);
    PictureSlot(display::SharedBytes file, Decoder decode) : file_(std::move(file)), decode_(decode) {}

    const display::SharedBytes& File() const { return file_; }
    std::shared_ptr<const display::Picture> Picture()
    {
        std::call_once(decoded_, [this] { picture_ = decode_(file_); });
        return picture_;
    }

private:
    const display::SharedBytes file_;
    const Decoder decode_;
    std::once_flag decoded_;
    std::shared_ptr<const display::Picture> picture_;
};

// What the families write of themselves for the panel, under the sign's lock.
struct PanelDraft {
    display::PanelState state;
    long long nowMs = 0;  // the virtual time the draft is taken at
    // The clock as TIME last set it: the moment on the host's clock, and its reading
    // then in seconds since 1970 of the sign's local time.
    std::optional<std::chrono::steady_clock::time_point> clockSetAt;
    long long clockSetSeconds = 0;
    // The downloaded picture files by program id; a picture shows only while its
    // program's text is still that file.
    std::vector<std::pair<std::uint16_t, std::shared_ptr<PictureSlot>>> pictures;
    // Work done once the sign's lock is let go, on what the family shared.
    std::vector<std::function<void(display::PanelState&)>> afterwards;
};

// What the panel notes after every answer, at the cost of a few counters.
struct PanelMarks {
    std::uint64_t playChanges = 0;  // requests that changed, or may have changed, what plays
    std::optional<std::chrono::steady_clock::time_point> clockSetAt;
};

// A family that shows on the panel describes its part of the panel's state; the
// panel reads the sources between answers. Big things are shared, not copied, so the
// sign waits for none of them.
class PanelSource {
public:
    virtual ~PanelSource() = default;
    virtual void Describe(PanelDraft& draft) const = 0;
    virtual void Mark(PanelMarks& marks) const { (void)marks; }
};

}  // namespace sim
