/*
 * Turns a signed count of seconds since the 1970 epoch into calendar fields and a weekday (0 for
 * Sunday) through std::chrono's civil calendar.
 */
#include "sim/display/civil_time.h"

#include <chrono>

namespace sim::display {

CivilTime CivilOfSeconds(long long seconds)
{
    using namespace std::chrono;
    // Rounds the day down, not toward zero, so inDay stays in 0..86399: -1 gives dayCount -1 and
    // inDay 86399, which is 23:59:59 on the day before.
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

}  // namespace sim::display
