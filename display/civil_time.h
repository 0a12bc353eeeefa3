#pragma once

#include <chrono>

namespace display {

// The sign's clock as a calendar reading; the clock family and the panel share it.
struct CivilTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 6;  // 0 Sunday
    bool operator==(const CivilTime&) const = default;
};

// The calendar reading of a count of seconds since 1970-01-01 00:00.
inline CivilTime CivilOfSeconds(long long seconds)
{
    using namespace std::chrono;
    const long long dayCount = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const sys_days date{days{dayCount}};
    const long long inDay = seconds - dayCount * 86400;
    const year_month_day ymd{date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60),
            static_cast<int>(weekday{date}.c_encoding())};
}

}  // namespace display
