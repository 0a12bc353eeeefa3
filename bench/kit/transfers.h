#pragma once

#include <memory>
#include <string>

#include "bench/kit/transfer_progress.h"

namespace kit {

// Where a page starts a long transfer (a job of the link session).
class Transfers {
public:
    virtual ~Transfers() = default;

    // Its progress shows what goes out and takes Cancel, and the window paints between
    // pages while input to it waits. It closes when the object goes away. nullptr when
    // the link is busy (the monitor says so): the page then does nothing.
    virtual std::unique_ptr<TransferProgress> BeginTransfer(const std::string& title) = 0;
};

}  // namespace kit
