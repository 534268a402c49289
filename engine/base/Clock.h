// Wall-clock time for the few places that need the date (daily rewards,
// write times in the save). Game logic never reads it for motion: that
// time arrives as dt. Tests fix the clock with `setFixedTime`.
#pragma once

#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    /// Seconds since 1970-01-01 00:00 UTC.
    static int64_t secondsSince1970();
    /// Milliseconds since 1970, for finer write times.
    static int64_t millisecondsSince1970();
    /// The local calendar date of `secondsSince1970()`.
    static LocalDate localDate();

    /// Pins the clock at a time (seconds since 1970); the clock then only
    /// moves through `advance`.
    static void setFixedTime(int64_t seconds);
    /// Moves a fixed clock forward; the system clock is not affected.
    static void advance(double seconds);
    /// Back to the system clock.
    static void useSystemTime();
    static bool isFixed();
};

}  // namespace engine
