#pragma once

#include "bench/links/event_pump.h"

namespace benchsupport {

// The window's pump without a window: the session runs each exchange on its worker
// and waits as it does in the window, with no events to run meanwhile.
class NoEventPump : public links::EventPump {
public:
    void Hold() override {}
    void Release() override {}
    void RunPending() override {}
};

}  // namespace benchsupport
