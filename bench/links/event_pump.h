#pragma once

namespace links {

// The program's one event loop, as the link session drives it while it works. The
// window holds back input to itself from Hold to Release (the progress dialog's
// Cancel still gets through), so no handler starts inside another; painting and
// timers go on.
class EventPump {
public:
    virtual ~EventPump() = default;

    virtual void Hold() = 0;
    virtual void Release() = 0;
    // Runs the events that are pending now.
    virtual void RunPending() = 0;
};

}  // namespace links
