#include "core/date_text.h"

#include <gtest/gtest.h>

#include "tests/support/text.h"

using namespace quarrix;
using platform::SYSTEMTIME;
using testing_support::utf8;

namespace {

SYSTEMTIME at(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
              uint16_t second = 0) {
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

TEST(FormatDateTime, WritesEveryNumberWithoutLeadingZeros) {
    const std::pair<SYSTEMTIME, const char*> cases[] = {
        {at(2006, 3, 7, 9, 5, 3), "3/7/2006  9:5:3"},
        {at(2006, 1, 1), "1/1/2006  0:0:0"},
        {SYSTEMTIME{}, "0/0/0  0:0:0"},
        {at(2006, 12, 31, 23, 59, 59), "12/31/2006  23:59:59"},
        {SYSTEMTIME{65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535},
         "65535/65535/65535  65535:65535:65535"},  // the longest text, 36 units
    };
    for (const auto& [time, expected] : cases) {
        char16_t text[37];
        formatDateTime(time, text);
        EXPECT_EQ(utf8(text), expected);
    }
}

TEST(FormatDateRange, ShowsHoursOnlyAndFitsItsField) {
    char16_t text[40];
    formatDateRange(at(2006, 3, 7, 9), at(2006, 3, 7, 10, 30), text);
    EXPECT_EQ(utf8(text), "3/7/2006 9:--  to  3/7/2006  10:--");
    formatDateRange(at(2006, 12, 31, 23), at(2006, 12, 31, 23, 59), text);
    EXPECT_EQ(utf8(text), "12/31/2006 23:--  to  12/31/2006  23:--");
    EXPECT_EQ(utf8(text).size(), 39u);

    // Out-of-range values are cut at the field, never written past it.
    struct {
        char16_t field[40];
        char16_t guard = 0xBEEF;
    } guarded;
    const SYSTEMTIME huge{65535, 65535, 0, 65535, 65535, 0, 0, 0};
    formatDateRange(huge, huge, guarded.field);
    EXPECT_EQ(utf8(guarded.field).size(), 39u);
    EXPECT_EQ(guarded.guard, 0xBEEF);
}

TEST(IsLaterDay, ComparesTheCalendarDayOnly) {
    struct Case {
        SYSTEMTIME a, b;
        int expected;
    };
    const Case cases[] = {
        {at(2006, 5, 10, 23, 59), at(2006, 5, 10, 0, 0), 0},
        {at(2006, 5, 10, 0, 0), at(2006, 5, 10, 23, 59), 0},
        {at(2006, 5, 11), at(2006, 5, 10, 23, 59), 1},
        {at(2007, 1, 1), at(2006, 12, 31), 1},
        {at(2006, 12, 31), at(2007, 1, 1), 0},
        {at(2006, 6, 1), at(2006, 5, 31), 1},
        {at(2005, 12, 31), at(2006, 1, 1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(isLaterDay(c.a, c.b), c.expected);
}

}  // namespace
