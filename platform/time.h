// Calendar and file times as the device represents them, and the conversions between them.
#pragma once

#include <cstdint>

namespace platform {

// The device's calendar date-and-time record.
struct SYSTEMTIME {
    uint16_t year;
    uint16_t month;       // 1 to 12
    uint16_t dayOfWeek;   // 0 Sunday to 6 Saturday
    uint16_t day;         // 1 to 31
    uint16_t hour;        // 0 to 23
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// A point in time as 100-nanosecond intervals since 1 January 1601 (UTC, or local
// after fileTimeToLocalFileTime).
struct FILETIME {
    uint64_t ticks;
};

// Days since 30 December 1899 with the time of day as the fraction; the store's date type.
using DATE = double;

// Converts a UTC file time to the device's local time (the host's time zone, TZ honoured).
bool fileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local);

// Splits a file time into calendar fields. Fails for times past the year 30827.
bool fileTimeToSystemTime(const FILETIME& time, SYSTEMTIME& out);

// Splits a store date into calendar fields, to the second. Fails outside the years 100 to 9999.
bool VariantTimeToSystemTime(DATE date, SYSTEMTIME& out);

}  // namespace platform
