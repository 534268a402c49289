/*
 * Checks a process-wide clock that either stands at a fixed time, moved by advance, or follows the
 * system. Calendar fields depend on the time zone, so the fixture forces UTC and puts zone and
 * clock back afterwards; without that, later tests would inherit a frozen clock.
 */
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

using engine::Clock;

namespace {

// Runs the test in UTC and restores the zone and the system clock after.
class ClockTest : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = getenv("TZ");
        hadZone = zone != nullptr;
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (hadZone) savedZone = zone;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    void TearDown() override {
        Clock::useSystemTime();
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadZone = false;
    std::string savedZone;
};

}  // namespace

TEST_F(ClockTest, FixedTimeMovesOnlyThroughAdvance) {
    Clock::setFixedTime(1767225600);  // 2026-01-01 00:00:00 UTC
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::secondsSince1970(), 1767225600);
    EXPECT_EQ(Clock::millisecondsSince1970(), 1767225600000);
    engine::LocalDate date = Clock::localDate();
    EXPECT_EQ(date.year, 2026);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.hour, 0);

    // January and February 2026 have 31 + 28 = 59 days, and 61.5 s are one minute and 1.5 s.
    Clock::advance(86400 * 59 + 3600 * 13 + 61.5);  // to 1 March, 13:01:01.5
    EXPECT_EQ(Clock::millisecondsSince1970() % 1000, 500);
    date = Clock::localDate();
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.hour, 13);
    EXPECT_EQ(date.minute, 1);
    EXPECT_EQ(date.second, 1);
}

TEST_F(ClockTest, SystemTimeIsNowAndAdvanceLeavesItAlone) {
    Clock::useSystemTime();
    int64_t before = static_cast<int64_t>(time(nullptr));
    // Must have no effect on system time: the result may lie at most 5 s after the start, not
    // 10000.
    Clock::advance(10000);
    int64_t seen = Clock::secondsSince1970();
    EXPECT_GE(seen, before);
    EXPECT_LE(seen, before + 5);
    EXPECT_FALSE(Clock::isFixed());
}
