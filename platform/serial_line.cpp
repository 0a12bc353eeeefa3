#include "platform/serial_line.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr std::uint32_t kMaxWait = std::numeric_limits<std::uint32_t>::max();

constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

struct SpeedCode {
    int code;
    long long rate;
};

// The speed codes of the serial-port layer and the rates they stand for.
constexpr SpeedCode kSpeedCodes[] = {
    {10, 4800},   {12, 9600},   {13, 19200},  {14, 38400},  {15, 57600},
    {16, 115200}, {17, 230400}, {18, 460800}, {19, 921600},
};

}  // namespace

std::optional<LineFormat> LineFormatFor(int baudRate)
{
    if (std::find(std::begin(kRates), std::end(kRates), baudRate) == std::end(kRates)) return std::nullopt;
    LineFormat format;
    format.baudRate = static_cast<std::uint32_t>(baudRate);
    return format;
}

long long WriteBudgetMs(std::size_t bytes, int baudRate)
{
    const long long rate = std::max(baudRate, 1);
    return std::min<long long>(1000 + 2 * 10 * 1000LL * static_cast<long long>(bytes) / rate, 600000);
}

LineTimeouts LineTimeoutsFor(int readTimeoutMs, int baudRate)
{
    LineTimeouts timeouts;
    timeouts.readInterval = kMaxWait;
    timeouts.readTotalMultiplier = kMaxWait;
    // MAXDWORD in all three would mean "wait for ever"; one below is the longest wait.
    timeouts.readTotalConstant =
        static_cast<std::uint32_t>(std::clamp<long long>(readTimeoutMs, 1, kMaxWait - 1));
    const long long rate = std::max(baudRate, 1);
    // Whole milliseconds a byte, rounded up, so the budget is never shorter than WriteBudgetMs.
    timeouts.writeTotalMultiplier = static_cast<std::uint32_t>((2 * 10 * 1000LL + rate - 1) / rate);
    timeouts.writeTotalConstant = 1000;
    return timeouts;
}

int RateForSpeedCode(int code)
{
    for (const SpeedCode& entry : kSpeedCodes)
        if (entry.code == code) return static_cast<int>(entry.rate);
    return 9600;
}

int SpeedCodeForRate(long long rate, int fallback, long long slowestRate)
{
    if (rate < slowestRate) return fallback;
    for (const SpeedCode& entry : kSpeedCodes)
        if (entry.rate == rate) return entry.code;
    return fallback;
}

int RateThroughSpeedCode(long long rate, int fallbackCode, long long slowestRate)
{
    return RateForSpeedCode(SpeedCodeForRate(rate, fallbackCode, slowestRate));
}

std::chrono::nanoseconds ByteTime(int baudRate)
{
    return std::chrono::nanoseconds(10'000'000'000LL / std::max(baudRate, 1));
}

}  // namespace platform
