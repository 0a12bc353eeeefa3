#include <windows.h>

#include <algorithm>

#include "platform/serial_line.h"
#include "platform/serial_port.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

HANDLE HandleOf(const OsHandle& handle) { return reinterpret_cast<HANDLE>(handle.Get()); }

bool Configure(HANDLE port, const LineFormat& format)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb)) return false;  // not a serial device
    dcb.BaudRate = format.baudRate;
    dcb.ByteSize = format.dataBits;
    dcb.Parity = format.parity;
    dcb.StopBits = format.stopBits;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = format.hardwareFlow;
    dcb.fOutxDsrFlow = format.hardwareFlow;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = format.softwareFlow;
    dcb.fInX = format.softwareFlow;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb)) return false;
    // Bytes left over from an earlier exchange must not be taken for this reply.
    ::PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return true;
}

bool ApplyTimeouts(HANDLE port, int readTimeoutMs, int rate)
{
    const LineTimeouts values = LineTimeoutsFor(readTimeoutMs, rate);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = values.readInterval;
    timeouts.ReadTotalTimeoutMultiplier = values.readTotalMultiplier;
    timeouts.ReadTotalTimeoutConstant = values.readTotalConstant;
    timeouts.WriteTotalTimeoutMultiplier = values.writeTotalMultiplier;
    timeouts.WriteTotalTimeoutConstant = values.writeTotalConstant;
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

}  // namespace

Result<SerialPort> SerialPort::Open(const std::string& device, int baudRate)
{
    if (auto refused = OpenRefusal(device, baudRate)) return std::move(*refused);
    const auto format = LineFormatFor(baudRate);
    const HANDLE opened = ::CreateFileW(WideFromUtf8(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    SerialPort port(OsHandle(HandleKind::File, reinterpret_cast<std::intptr_t>(opened)));
    // GetLastError still holds what CreateFile or the configuring call refused.
    if (!port.handle_.Valid() || !Configure(opened, *format)) return LastSystemError();
    port.rate_ = baudRate;
    if (!ApplyTimeouts(opened, 1000, baudRate)) return LastSystemError();
    port.readTimeoutMs_ = 1000;
    return port;
}

bool SerialPort::Write(std::span<const std::uint8_t> bytes)
{
    if (!handle_.Valid()) return false;
    // The write limit of COMMTIMEOUTS grows with the bytes, as WriteBudgetMs does.
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!::WriteFile(HandleOf(handle_), bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

std::optional<std::uint8_t> SerialPort::ReadByte(int timeoutMs)
{
    if (!handle_.Valid()) return std::nullopt;
    // A failed write shows up as a missing reply, as it would on the line.
    SendQueued();
    if (next_ < received_.size()) return received_[next_++];
    if (timeoutMs != readTimeoutMs_) {
        if (!ApplyTimeouts(HandleOf(handle_), timeoutMs, rate_)) return std::nullopt;
        readTimeoutMs_ = timeoutMs;
    }
    // The port's time-outs make ReadFile return at once with whatever it holds, or
    // with the first byte to come: one call takes a whole burst.
    constexpr DWORD kReadChunk = 256;
    received_.resize(kReadChunk);
    next_ = 0;
    DWORD got = 0;
    if (!::ReadFile(HandleOf(handle_), received_.data(), kReadChunk, &got, nullptr) || got == 0) {
        received_.clear();
        return std::nullopt;
    }
    received_.resize(got);
    return received_[next_++];
}

void SerialPort::Flush()
{
    received_.clear();
    next_ = 0;
    expected_ = 0;
    if (handle_.Valid()) ::PurgeComm(HandleOf(handle_), PURGE_RXCLEAR | PURGE_TXCLEAR);
}

}  // namespace platform
