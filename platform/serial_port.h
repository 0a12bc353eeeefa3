#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/os_handle.h"
#include "platform/serial_line.h"

namespace platform {

// One open serial device (a real port or a pseudo-terminal; on Windows \\.\COMn)
// in raw 8N1 mode.
// Closed when the object goes away.
class SerialPort {
public:
    // Opens and configures the device at baudRate, a rate LineFormatFor offers (the
    // send paths take it through its speed code). When it cannot be opened, the
    // system's reason ("No such file or directory"), or OpenRefusal's.
    static Result<SerialPort> Open(const std::string& device, int baudRate);

    // Writes all bytes now; false on an error.
    bool Write(std::span<const std::uint8_t> bytes);
    // Gathers bytes for the port: they go out in one write when the next read starts
    // (or at SendQueued), in the order queued, within Write's limit for all of them.
    void Queue(std::span<const std::uint8_t> bytes);
    // Writes what was queued; false on an error (the queue is dropped either way).
    bool SendQueued();
    // When the last queued byte was handed to the port.
    std::chrono::steady_clock::time_point SentAt() const { return sentAt_; }
    // One byte, or nullopt when none came within timeoutMs. Whatever the port holds
    // is taken in one read and handed over a byte at a time.
    std::optional<std::uint8_t> ReadByte(int timeoutMs);
    // The reader knows at least `count` more bytes are on their way, back to back: until
    // they could have crossed the line the port does not look again, so a burst costs one
    // wake-up instead of one a byte. Waits still end at the read's time-out. The reader
    // says it again as bytes arrive; 0 or 1: look as soon as anything is there.
    void ExpectBytes(std::size_t count) { expected_ = count; }
    // Discards pending input and output.
    void Flush();
    // The open device, for a poll loop that reads and writes it without blocking
    // (ReadSome, WriteSome; POSIX).
    const OsHandle& Handle() const { return handle_; }

private:
    explicit SerialPort(OsHandle handle) : handle_(std::move(handle)) {}
    OsHandle handle_;
    int rate_ = 9600;         // bits per second, to size the write limit
    int readTimeoutMs_ = -1;  // the read limit the port holds now (Windows sets it per read)
    std::vector<std::uint8_t> queued_;
    std::vector<std::uint8_t> received_;  // read from the port, not yet handed over
    std::size_t next_ = 0;                // the next byte of received_ to hand over
    std::size_t expected_ = 0;            // bytes the reader is sure are still coming
    std::chrono::steady_clock::time_point sentAt_{};
};

// Open's own reason, before it asks the system: no device named, or a rate the line
// does not offer; nullopt when neither holds.
std::optional<Error> OpenRefusal(const std::string& device, int baudRate);

}  // namespace platform
