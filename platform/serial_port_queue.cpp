#include "platform/serial_line.h"
#include "platform/serial_port.h"

namespace platform {

std::optional<Error> OpenRefusal(const std::string& device, int baudRate)
{
    if (device.empty()) return Error{"no serial device named", 0};
    if (!LineFormatFor(baudRate))
        return Error{"no line speed of " + std::to_string(baudRate) + " bits per second", 0};
    return std::nullopt;
}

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
