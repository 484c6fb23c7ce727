/*
 * Reads header dates into FILETIME, as UTC. headerDateTime tries a strict reader for the common
 * form first and gives GMime the texts that reader declines; both results go through toFileTime.
 * deliveryTime takes the text after the last semicolon of each Received line until one can be
 * read, and falls back on the Date field.
 */
#include "platform/maildir/header_dates.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/maildir/gmime_setup.h"

namespace platform::maildir {

namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// GMime reads an unreadable date as the epoch; only a date it really found counts.
bool toFileTime(int64_t unixSeconds, const char* text, FILETIME& utc) {
    if (unixSeconds == 0 && std::strstr(text, "1970") == nullptr) return false;
    const int64_t seconds = unixSeconds + kSecondsFrom1601To1970;
    if (seconds < 0) return false;
    // FILETIME counts steps of 100 nanoseconds from 1601, ten million to a second.
    utc.ticks = static_cast<uint64_t>(seconds) * 10000000u;
    return true;
}

// Days from 1 January 1970 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t year, int month, int day) {
    // Counts years from March, so that a leap day is the last day of its year and the month
    // formula needs no leap case.
    year -= month <= 2;
    // Division rounds towards zero; taking off 399 first makes it round down for negative years.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1 January 1970 the year becomes 1969: era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

class Cursor {
public:
    explicit Cursor(const char* text) : at_(text) {}
    // Stays in place on a mismatch, which lets the caller test for optional characters.
    bool literal(char c) { return *at_ == c ? (++at_, true) : false; }
    // Exactly `min` to `max` digits.
    bool number(int min, int max, int& value) {
        int count = 0;
        value = 0;
        while (count < max && *at_ >= '0' && *at_ <= '9') value = value * 10 + (*at_++ - '0'), ++count;
        // A further digit fails too: number(1, 2) on "123" does not pass as 12. The cursor is not
        // moved back after a failure.
        return count >= min && !(*at_ >= '0' && *at_ <= '9');
    }
    // One of the three-letter names, as its index.
    bool name(const char* const* names, int count, int& index) {
        // No match leaves the cursor where it was. strncmp stops at the text's final zero, so a
        // short rest is not overrun.
        for (index = 0; index < count; ++index)
            if (std::strncmp(at_, names[index], 3) == 0) return at_ += 3, true;
        return false;
    }
    bool atEnd() const { return *at_ == 0; }

private:
    const char* at_;
};

// "[Day, ]D Mon YYYY HH:MM[:SS] +HHMM" with single spaces and values in their ranges.
bool readCommonDate(const char* text, int64_t& unixSeconds) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (*text == ' ' || *text == '\t') ++text;
    Cursor at(text);
    int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0, zone = 0;
    // The weekday may be missing, but once there it needs its comma and space. It is read past,
    // not compared with the date.
    if (at.name(kDays, 7, weekday) && !(at.literal(',') && at.literal(' '))) return false;
    if (!at.number(1, 2, day) || !at.literal(' ') || !at.name(kMonths, 12, month) || !at.literal(' ') ||
        !at.number(4, 4, year) || !at.literal(' ') || !at.number(2, 2, hour) || !at.literal(':') ||
        !at.number(2, 2, minute))
        return false;
    if (at.literal(':') && !at.number(2, 2, second)) return false;
    if (!at.literal(' ')) return false;
    const bool west = at.literal('-');
    if (!west && !at.literal('+')) return false;
    if (!at.number(4, 4, zone) || !at.atEnd()) return false;
    // month is an index from 0 here, so February is 1; daysFromCivil below takes 1 to 12.
    const int monthDays = kMonthDays[month] + (month == 1 && isLeap(year) ? 1 : 0);
    // Values outside these ranges are not refused for good: second 60, zone +1300 or a year before
    // 1970 goes on to GMime.
    if (year < 1970 || day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 59 || zone / 100 > 12 ||
        zone % 100 > 59)
        return false;
    // The zone was read as one number: +0530 is 530, which gives 5 * 3600 + 30 * 60 = 19800
    // seconds.
    const int64_t offset = (zone / 100) * 3600 + (zone % 100) * 60;
    // Local time east of Greenwich is ahead of UTC, so its offset is taken off: 2 Jan 1970 01:30
    // +0200 is 86400 + 5400 - 7200 = 84600, or 23:30 the day before.
    unixSeconds = daysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second -
                  (west ? -offset : offset);
    return true;
}

}  // namespace

bool headerDateTime(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    int64_t unixSeconds = 0;
    // Once the strict reader accepts the text, the answer of toFileTime is final and GMime is not
    // asked.
    if (readCommonDate(text, unixSeconds)) return toFileTime(unixSeconds, text, utc);
    return headerDateTimeFully(text, utc);
}

bool deliveryTime(const HeaderFields& fields, FILETIME& utc) {
    // Each relay puts its Received line on top: the first readable one is the newest.
    for (std::size_t i = 0; i < fields.receivedCount; ++i) {
        const std::string value = unfoldedValue(fields.received[i]);
        // The last semicolon is the one before the date, as earlier ones may belong to the rest of
        // the line. A line without one, or with an unreadable date, is passed over.
        const std::size_t stamp = value.rfind(';');
        if (stamp != std::string::npos && headerDateTime(value.c_str() + stamp + 1, utc)) return true;
    }
    return fields.date.data() != nullptr && headerDateTime(unfoldedValue(fields.date).c_str(), utc);
}

// Goes straight to GMime without the strict reader. The decoded GDateTime belongs to this function
// and is released once its seconds are taken.
bool headerDateTimeFully(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    ensureGMime();
    GDateTime* date = g_mime_utils_header_decode_date(text);
    if (date == nullptr) return false;
    const int64_t unixSeconds = g_date_time_to_unix(date);
    g_date_time_unref(date);
    return toFileTime(unixSeconds, text, utc);
}

}  // namespace platform::maildir
