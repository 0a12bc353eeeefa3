#pragma once

namespace sim::display {

struct CivilTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 6;  // 0 Sunday
};

// The calendar reading of a count of seconds since 1970-01-01 00:00.
CivilTime CivilOfSeconds(long long seconds);

}  // namespace sim::display
