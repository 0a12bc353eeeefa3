#include "platform/serial_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "platform/serial_port_list.h"

namespace {

using platform::LineFormatFor;
using platform::LineTimeoutsFor;

TEST(SerialLine, EveryRateOfTheSpeedCodesIsAnEightNOneLineWithoutFlowControl)
{
    for (int code = 10; code <= 19; ++code) {
        if (code == 11) continue;  // no code 11: the table goes from 4,800 to 9,600
        const int rate = platform::RateForSpeedCode(code);
        SCOPED_TRACE(rate);
        const auto format = LineFormatFor(rate);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->baudRate, static_cast<std::uint32_t>(rate));
        EXPECT_EQ(format->dataBits, 8);
        EXPECT_EQ(format->parity, 0);    // NOPARITY
        EXPECT_EQ(format->stopBits, 0);  // ONESTOPBIT
        EXPECT_FALSE(format->hardwareFlow);
        EXPECT_FALSE(format->softwareFlow);
        EXPECT_EQ(platform::SpeedCodeForRate(rate, -1), code);
    }
}

TEST(SerialLine, RatesNoPortOffersAreRefused)
{
    for (int rate : {0, -9600, 300, 9601, 14400, 1000000}) EXPECT_FALSE(LineFormatFor(rate)) << rate;
    EXPECT_TRUE(LineFormatFor(1200));
    EXPECT_TRUE(LineFormatFor(2400));
}

TEST(SerialLine, ASpeedCodeOutsideTheTableIsNineThousandSixHundred)
{
    for (int code : {0, 9, 11, 20, -1}) EXPECT_EQ(platform::RateForSpeedCode(code), 9600) << code;
    EXPECT_EQ(platform::SpeedCodeForRate(4800, 12, 9600), 12);  // below the slowest rate offered
    EXPECT_EQ(platform::SpeedCodeForRate(14400, 12), 12);
}

TEST(SerialLine, ARateRunsAtTheRateOfItsSpeedCode)
{
    struct Case {
        long long rate;
        int fallbackCode;
        long long slowestRate;
        int runs;
    };
    const Case cases[] = {
        {4800, 12, 0, 4800},
        {9600, 12, 0, 9600},
        {19200, 12, 0, 19200},
        {38400, 12, 0, 38400},
        {57600, 12, 0, 57600},
        {115200, 12, 0, 115200},
        {230400, 12, 0, 230400},
        {460800, 12, 0, 460800},
        {921600, 12, 0, 921600},
        // A rate a port offers but the speed codes do not.
        {1200, 12, 0, 9600},
        {2400, 15, 0, 57600},
        // No rate at all.
        {14400, 12, 0, 9600},
        {0, 12, 0, 9600},
        {-9600, 12, 0, 9600},
        {1000000, 16, 0, 115200},
        {4294967296 + 9600, 12, 0, 9600},
        // Below the slowest rate the caller offers.
        {4800, 15, 9600, 57600},
        {9600, 15, 9600, 9600},
        {921600, 15, 9600, 921600},
        // A fallback outside the table is 9600, as every such code.
        {14400, 11, 0, 9600},
        {14400, -1, 0, 9600},
    };
    for (const Case& c : cases) {
        const int runs = platform::RateThroughSpeedCode(c.rate, c.fallbackCode, c.slowestRate);
        EXPECT_EQ(runs, c.runs) << c.rate << " fallback " << c.fallbackCode << " slowest " << c.slowestRate;
        EXPECT_TRUE(LineFormatFor(runs)) << "a port offers what the round trip gives: " << runs;
    }
}

struct TimeoutCase {
    int readMs;
    int rate;
    std::uint32_t readConstant;
    std::uint32_t writeMultiplier;
};

TEST(SerialLine, AReadWaitsForItsFirstByteUpToTheLimitAndAWriteForTwiceTheLineTime)
{
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const TimeoutCase cases[] = {
        {1000, 9600, 1000, 3},   // 20,000 / 9,600 = 2.08 ms a byte, rounded up
        {50, 115200, 50, 1},     // 0.17 ms a byte still costs a whole millisecond
        {0, 4800, 1, 5},         // no wait at all would read as "wait for ever"
        {-5, 921600, 1, 1},      //
        {3000, 1200, 3000, 17},  // 16.7 ms a byte
    };
    for (const TimeoutCase& c : cases) {
        SCOPED_TRACE(c.readMs);
        const auto timeouts = LineTimeoutsFor(c.readMs, c.rate);
        // Interval and multiplier at their maximum: return at once with what has
        // come, else wait up to the constant for one byte.
        EXPECT_EQ(timeouts.readInterval, kMax);
        EXPECT_EQ(timeouts.readTotalMultiplier, kMax);
        EXPECT_EQ(timeouts.readTotalConstant, c.readConstant);
        EXPECT_EQ(timeouts.writeTotalMultiplier, c.writeMultiplier);
        EXPECT_EQ(timeouts.writeTotalConstant, 1000u);
    }
}

TEST(SerialLine, TheWriteBudgetIsNeverShorterOnWindowsThanOnPosix)
{
    for (int rate : {1200, 9600, 115200, 921600}) {
        for (std::size_t bytes : {std::size_t{1}, std::size_t{640}, std::size_t{20480}}) {
            const auto timeouts = LineTimeoutsFor(1000, rate);
            const long long windowsMs =
                timeouts.writeTotalConstant +
                static_cast<long long>(timeouts.writeTotalMultiplier) * static_cast<long long>(bytes);
            EXPECT_GE(windowsMs, platform::WriteBudgetMs(bytes, rate)) << rate << " " << bytes;
        }
    }
    EXPECT_EQ(platform::WriteBudgetMs(0, 9600), 1000);
    EXPECT_EQ(platform::WriteBudgetMs(960, 9600), 3000);
    EXPECT_EQ(platform::WriteBudgetMs(100'000'000, 1200), 600000);  // at most ten minutes
}

TEST(SerialPortList, PortsSortByNameThenNumber)
{
    std::vector<std::string> ports = {"\\\\.\\COM10", "\\\\.\\COM2", "/dev/ttyUSB0", "/dev/ttyS10",
                                      "/dev/ttyS2",   "\\\\.\\COM1", "/dev/ttyACM1"};
    std::sort(ports.begin(), ports.end(), platform::PortNameBefore);
    const std::vector<std::string> expected = {"/dev/ttyACM1", "/dev/ttyS2",  "/dev/ttyS10", "/dev/ttyUSB0",
                                               "\\\\.\\COM1",  "\\\\.\\COM2", "\\\\.\\COM10"};
    EXPECT_EQ(ports, expected);
}

}  // namespace
