#include "platform/serial_port.h"

namespace platform {

// The frame's single-byte writes are gathered here, whatever the system, and go
// to the port in one call when the exchange starts reading.
void SerialPort::Queue(std::span<const std::uint8_t> bytes)
{
    queued_.insert(queued_.end(), bytes.begin(), bytes.end());
}

bool SerialPort::SendQueued()
{
    if (queued_.empty()) return true;
    const bool written = Write(queued_);
    queued_.clear();
    sentAt_ = std::chrono::steady_clock::now();
    return written;
}

}  // namespace platform
