/*
 * Checks the conversions from file times and from variant dates to calendar fields, with expected
 * values written out by hand. File times are built from Unix seconds, shifted to local time where
 * a zone is tested, then split into fields. The zone comes from the TZ variable, which belongs to
 * the whole process, so a test that changes it has to put UTC back.
 */
#include "platform/time.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace platform;

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;
// From 1 January 1601 to 1 January 1970 are 134,774 days of 86,400 seconds, counted in ticks of
// 100 ns.
constexpr uint64_t kUnixEpochTicks = 11'644'473'600ULL * kTicksPerSecond;

FILETIME fromUnix(int64_t seconds) { return FILETIME{kUnixEpochTicks + static_cast<uint64_t>(seconds) * kTicksPerSecond}; }

// Days of the week count from Sunday as 0: 1 January 1601, a Monday, gives 1.
void expectTime(const SYSTEMTIME& t, uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                uint16_t second, uint16_t dayOfWeek) {
    EXPECT_EQ(t.year, year);
    EXPECT_EQ(t.month, month);
    EXPECT_EQ(t.day, day);
    EXPECT_EQ(t.hour, hour);
    EXPECT_EQ(t.minute, minute);
    EXPECT_EQ(t.second, second);
    EXPECT_EQ(t.dayOfWeek, dayOfWeek);
}

// Runs the body with TZ set, then restores the test environment's UTC.
template <typename Body>
void inZone(const char* zone, Body body) {
    setenv("TZ", zone, 1);
    // The C library takes up a changed TZ for certain only at tzset. An ASSERT failing in a lambda
    // body leaves just that lambda, so UTC is still restored.
    tzset();
    body();
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST(FileTimes, SplitIntoCalendarFields) {
    SYSTEMTIME t{};
    ASSERT_TRUE(fileTimeToSystemTime(FILETIME{0}, t));
    expectTime(t, 1601, 1, 1, 0, 0, 0, 1);
    ASSERT_TRUE(fileTimeToSystemTime(fromUnix(1136469420), t));  // 5 January 2006 13:57:00 UTC
    expectTime(t, 2006, 1, 5, 13, 57, 0, 4);
    // A century year has this day only when 400 divides it.
    ASSERT_TRUE(fileTimeToSystemTime(fromUnix(951782400), t));   // 29 February 2000
    expectTime(t, 2000, 2, 29, 0, 0, 0, 2);
}

TEST(FileTimes, LocalTimeFollowsTheHostZoneAtThatDate) {
    SYSTEMTIME t{};
    FILETIME local{};
    ASSERT_TRUE(fileTimeToLocalFileTime(fromUnix(1136469420), local));
    ASSERT_TRUE(fileTimeToSystemTime(local, t));
    EXPECT_EQ(t.hour, 13);  // UTC in the tests
    inZone("America/New_York", [&] {
        ASSERT_TRUE(fileTimeToLocalFileTime(fromUnix(1136469420), local));  // winter: UTC-5
        ASSERT_TRUE(fileTimeToSystemTime(local, t));
        EXPECT_EQ(t.hour, 8);
        // A second date in the same zone shows that the offset is that of the date converted, not
        // of today.
        ASSERT_TRUE(fileTimeToLocalFileTime(fromUnix(1152108000), local));  // 5 July 2006 14:00 UTC: UTC-4
        ASSERT_TRUE(fileTimeToSystemTime(local, t));
        EXPECT_EQ(t.hour, 10);
    });
}

TEST(VariantTime, DaysSinceTheEndOf1899WithTheTimeAsFraction) {
    struct Case {
        DATE date;
        uint16_t year, month, day, hour, minute, second;
    };
    // For -1.25 the whole part goes back one day to 29 December and the 0.25 adds six hours; plain
    // subtraction would give 18:00 on the 28th.
    const Case cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0},
        {1.0, 1899, 12, 31, 0, 0, 0},
        {38783.5, 2006, 3, 7, 12, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0},      // before day zero the fraction still counts forward
        {38783.999999999, 2006, 3, 8, 0, 0, 0},  // rounded to the second, into the next day
        {2958465.0, 9999, 12, 31, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SYSTEMTIME t{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, t)) << c.date;
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  (std::array{c.year, c.month, c.day, c.hour, c.minute, c.second}))
            << c.date;
    }
    SYSTEMTIME t{};
    // 3e6 lies past 2958465, the last day of 9999, and -7e5 goes back some 1,916 years, to before
    // year 1. NaN compares false with every bound, so a plain range test could let it through.
    EXPECT_FALSE(VariantTimeToSystemTime(3e6, t));
    EXPECT_FALSE(VariantTimeToSystemTime(-7e5, t));
    EXPECT_FALSE(VariantTimeToSystemTime(std::nan(""), t));
}

}  // namespace
