#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// How a serial line is set up, as plain numbers both backends use: the POSIX one
// turns them into termios, the Windows one into a DCB and COMMTIMEOUTS. Kept apart
// from the system calls so the values are tested on every system.
struct LineFormat {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    std::uint8_t parity = 0;    // none (NOPARITY)
    std::uint8_t stopBits = 0;  // one (ONESTOPBIT)
    bool hardwareFlow = false;  // neither RTS/CTS nor DTR/DSR
    bool softwareFlow = false;  // no XON/XOFF
};

// 8N1 without flow control at one of the rates a port supports (1,200 to 921,600);
// nullopt for any other rate.
std::optional<LineFormat> LineFormatFor(int baudRate);

// Bits per second for a speed code of the serial-port library (10 = 4800 ...
// 19 = 921600); 9600 for a code outside the table.
int RateForSpeedCode(int code);
// The speed code of a rate from the same table; fallback for a rate the table does
// not hold or one below slowestRate (the bench offers nothing below 9600).
int SpeedCodeForRate(long long rate, int fallback, long long slowestRate = 0);
// The rate a line runs at when asked for `rate`: the serial library is driven by
// speed code, so a rate without one (or below slowestRate) runs at fallbackCode's.
int RateThroughSpeedCode(long long rate, int fallbackCode, long long slowestRate = 0);

// The read and write limits of one exchange, in the fields of COMMTIMEOUTS.
struct LineTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

// A read of one byte returns at once with what is there, else waits up to
// readTimeoutMs for the first byte to come (both interval and multiplier at their
// maximum, as the comm API asks for that mode). A write may take ten bits a byte at
// the line's rate twice over, plus a second, before the port counts as stuck.
LineTimeouts LineTimeoutsFor(int readTimeoutMs, int baudRate);

// The time one byte occupies the line: ten bits (start, eight data, stop).
std::chrono::nanoseconds ByteTime(int baudRate);

// Milliseconds a write of `bytes` may take at `baudRate` before the port counts as
// stuck (the same budget on both systems), at most ten minutes.
long long WriteBudgetMs(std::size_t bytes, int baudRate);

}  // namespace platform
