/*
 * Packs clock values into TIME and TCNT frames, with a weekday helper and the BCD conversion that
 * both frames use. FromDate derives the weekday from the date alone, and the frame builders only
 * encode the fields they are given.
 */
#include "bench/device/clock_frames.h"

#include <array>

#include "protocol/wire_frame.h"

namespace device {

ClockTime ClockTime::FromDate(int year, int month, int day, int hour, int minute, int second)
{
    // Sakamoto's method: 0 = Sunday.
    static constexpr std::array<int, 12> kMonthOffset{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = year;
    // January and February count as months of the previous year, so a leap day falls after them.
    if (month < 3) --y;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[(month - 1) % 12] + day) % 7;
    return {year, month, day, hour, minute, second, weekday};
}

// Only the last two decimal digits survive: for 2024 the tens digit is 2 and the units digit is 4,
// giving 0x24.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) * 16 + value % 10); }

protocol::FrameBuild TimeFrame(std::uint16_t signId, const ClockTime& clock)
{
    const std::array<std::uint8_t, 10> data{0x01,
                                            0x08,
                                            Bcd(clock.year % 100),
                                            Bcd(clock.month),
                                            Bcd(clock.day),
                                            Bcd(clock.hour),
                                            Bcd(clock.minute),
                                            Bcd(clock.second),
                                            static_cast<std::uint8_t>(clock.weekday),
                                            0x00};
    return {*protocol::BenchFrame(signId, "TIME", data), {}};
}

protocol::FrameBuild CountdownFrame(std::uint16_t signId, CountdownMode mode, int hours, int minutes,
                                    int seconds)
{
    std::array<std::uint8_t, 4> data{static_cast<std::uint8_t>(mode), 0, 0, 0};
    // Start, Pause and Stop send zeros whatever times are passed.
    if (mode == CountdownMode::Load) {
        data[1] = Bcd(hours);
        data[2] = Bcd(minutes);
        data[3] = Bcd(seconds);
    }
    return {*protocol::BenchFrame(signId, "TCNT", data), {}};
}

}  // namespace device
