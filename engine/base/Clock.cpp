/*
 * Tells the wall-clock time, or a pinned time set in its place. The readers go through
 * `nowSeconds`, which returns the pinned value if there is one and otherwise asks the system
 * clock. The pinned state is shared and guarded by one mutex.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    double fixedSeconds = 0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

double nowSeconds() {
    ClockState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.fixed) return s.fixedSeconds;
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

}  // namespace

// Rounds down rather than towards zero, so times before 1970 behave alike: -0.5 gives -1.
int64_t Clock::secondsSince1970() { return static_cast<int64_t>(std::floor(nowSeconds())); }

int64_t Clock::millisecondsSince1970() { return static_cast<int64_t>(std::floor(nowSeconds() * 1000.0)); }

LocalDate Clock::localDate() {
    time_t seconds = static_cast<time_t>(secondsSince1970());
    struct tm parts {};
    LocalDate date;
    // On failure the caller gets the default date, 1 January 1970.
    if (!localtime_r(&seconds, &parts)) return date;
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 124 and 0 become 2024 and 1.
    date.year = parts.tm_year + 1900;
    date.month = parts.tm_mon + 1;
    date.day = parts.tm_mday;
    date.hour = parts.tm_hour;
    date.minute = parts.tm_min;
    date.second = parts.tm_sec;
    return date;
}

void Clock::setFixedTime(int64_t seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = true;
    s.fixedSeconds = static_cast<double>(seconds);
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.fixed) s.fixedSeconds += seconds;
}

void Clock::useSystemTime() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old pinned value remains but is not read until `setFixedTime` replaces it.
    s.fixed = false;
}

bool Clock::isFixed() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

}  // namespace engine
