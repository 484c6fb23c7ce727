// The calendar arithmetic every date reader shares, held to the C++ library's calendar
// (std::chrono) on every day of 2 000 years each side of 1970 and on sampled days far beyond,
// and to dates worked out by hand.
#include "platform/linux/civil_date.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace platform::linux_host;

namespace {

// sys_days counts from 1970-01-01 as day 0, the same origin the tested functions use, so the
// number passes through without an offset.
std::chrono::year_month_day byLibrary(int64_t days) {
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

TEST(CivilDateTest, DaysAndDatesAreTheLibrarysBothWays) {
    // An ASSERT that fails in here returns from the lambda only, so the loops below go on with the
    // next day.
    auto check = [](int64_t days) {
        const std::chrono::year_month_day expected = byLibrary(days);
        const CivilDate date = civilFromDays(days);
        ASSERT_EQ(date.year, static_cast<int>(expected.year())) << days;
        ASSERT_EQ(date.month, static_cast<int>(static_cast<unsigned>(expected.month()))) << days;
        ASSERT_EQ(date.day, static_cast<int>(static_cast<unsigned>(expected.day()))) << days;
        ASSERT_EQ(daysFromCivil(date.year, date.month, date.day), days);
        // The library's "last day of this month" gives the length to compare with, leap Februaries
        // included.
        ASSERT_EQ(daysInMonth(date.year, date.month),
                  static_cast<int>(static_cast<unsigned>(
                      std::chrono::year_month_day_last(expected.year(), std::chrono::month_day_last(expected.month()))
                          .day())))
            << days;
        ASSERT_EQ(isLeapYear(date.year), expected.year().is_leap()) << days;
    };
    // 730'500 is 2 000 times 365.25. The wider loop stays within about 30 100 years of 1970,
    // inside the library's range, and steps 997 days to keep the run short.
    for (int64_t days = -730'500; days <= 730'500; ++days) check(days);
    // The library's years reach -32767 to 32767.
    for (int64_t days = -11'000'000; days <= 11'000'000; days += 997) check(days);
}

TEST(CivilDateTest, DaysWorkedOutByHand) {
    struct Known {
        int64_t year;
        int month, day;
        int64_t days;
    };
    // For example 2000-02-29: 30 years of 365 days are 10'950, the 7 leap days from 1972 to 1996
    // make 10'957, and 31 + 28 days more give 11'016. Dates before 1970 count negative.
    const Known known[] = {
        {1970, 1, 1, 0},          {1969, 12, 31, -1},          {2000, 2, 29, 11'016},   {2000, 3, 1, 11'017},
        {1900, 3, 1, -25'508},    {1899, 12, 30, -25'569},     {1601, 1, 1, -134'774},  {1, 1, 1, -719'162},
        {9999, 12, 31, 2'932'896}, {2038, 1, 19, 24'855},
    };
    for (const Known& k : known) {
        EXPECT_EQ(daysFromCivil(k.year, k.month, k.day), k.days) << k.year << "-" << k.month << "-" << k.day;
        const CivilDate date = civilFromDays(k.days);
        EXPECT_EQ(date.year, k.year);
        EXPECT_EQ(date.month, k.month);
        EXPECT_EQ(date.day, k.day);
    }
    // 1900 divides by 100 but not by 400 and so has no 29 February; 2000 divides by 400 and has
    // one.
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
}

}  // namespace
