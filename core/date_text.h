// Date texts and the day comparison of the date filters.
#pragma once

#include <cstddef>

#include "platform/time.h"

namespace quarrix {

using platform::SYSTEMTIME;

// month/day/year, two blanks, hour:minute:second ("3/7/2006  9:5:3"), cut at the width.
void formatDateTime(const SYSTEMTIME& time, char16_t* out, std::size_t width);

// "3/7/2006 9:--  to  3/7/2006  10:--", cut at the width.
void formatDateRange(const SYSTEMTIME& start, const SYSTEMTIME& end, char16_t* out, std::size_t width);

// The same with a side that is missing (null) left empty: "  to  3/7/2006  10:--". Empty
// when both are missing.
void formatPartialDateRange(const SYSTEMTIME* start, const SYSTEMTIME* end, char16_t* out, std::size_t width);

// Appends month, day and year with the separator between them ("3/7/2006").
void appendCalendarDay(char16_t* out, std::size_t width, const SYSTEMTIME& time, const char16_t* separator);

template <std::size_t N>
void formatDateTime(const SYSTEMTIME& time, char16_t (&out)[N]) {
    static_assert(N >= 37, "a date-time text takes up to 36 units");
    formatDateTime(time, out, N);
}

template <std::size_t N>
void formatDateRange(const SYSTEMTIME& start, const SYSTEMTIME& end, char16_t (&out)[N]) {
    static_assert(N >= 40, "a date-range text takes up to 39 units");
    formatDateRange(start, end, out, N);
}

// 1 when a's calendar day is later than b's, else 0. Only year, month and day count.
int isLaterDay(SYSTEMTIME a, SYSTEMTIME b);

}  // namespace quarrix
