#include "platform/mailtext/header_dates.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/linux/ascii_text.h"
#include "platform/linux/file_time.h"
#include "platform/mailtext/gmime_setup.h"

namespace platform::mailtext {

namespace {

// GMime reads an unreadable date as the epoch; only a date it really found counts.
bool toFileTime(int64_t unixSeconds, const char* text, FILETIME& utc) {
    if (unixSeconds == 0 && std::strstr(text, "1970") == nullptr) return false;
    return linux_host::fileTimeFromUnix(unixSeconds, 0, utc);
}

// Days from 1 January 1970 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

class Cursor {
public:
    explicit Cursor(const char* text) : at_(text) {}
    bool literal(char c) { return *at_ == c ? (++at_, true) : false; }
    // Exactly `min` to `max` digits.
    bool number(int min, int max, int& value) {
        int count = 0;
        value = 0;
        while (count < max && *at_ >= '0' && *at_ <= '9') value = value * 10 + (*at_++ - '0'), ++count;
        return count >= min && !(*at_ >= '0' && *at_ <= '9');
    }
    // One of the three-letter names, as its index.
    bool name(const char* const* names, int count, int& index) {
        for (index = 0; index < count; ++index)
            if (std::strncmp(at_, names[index], 3) == 0) return at_ += 3, true;
        return false;
    }
    bool atEnd() const { return *at_ == 0; }
    bool atComment() const { return *at_ == '('; }
    // A comment that closes at the very end ("(EDT)").
    bool restIsComment() const {
        const std::size_t length = std::strlen(at_);
        return length >= 2 && at_[0] == '(' && at_[length - 1] == ')' && std::strchr(at_ + 1, '(') == nullptr &&
               std::strchr(at_, ')') == at_ + length - 1;
    }
    // The word, in any letter case, not followed by another letter.
    bool wordIgnoringCase(const char* word) {
        const std::size_t length = std::strlen(word);
        if (g_ascii_strncasecmp(at_, word, length) != 0 || g_ascii_isalpha(at_[length])) return false;
        at_ += length;
        return true;
    }
    // A run of letters; length is how many.
    bool letters(std::size_t& length) {
        length = 0;
        while (g_ascii_isalpha(at_[length])) ++length;
        at_ += length;
        return length > 0;
    }
    const char* here() const { return at_; }

private:
    const char* at_;
};

// The offset east of UTC in minutes of a zone written as a name: the names RFC 5322 keeps
// for old mail.
bool namedZone(const char* text, std::size_t length, int& minutes) {
    static const struct {
        const char* name;
        int minutes;
    } kZones[] = {{"GMT", 0},         {"UT", 0},          {"UTC", 0},         {"Z", 0},
                  {"EST", -5 * 60},   {"EDT", -4 * 60},   {"CST", -6 * 60},   {"CDT", -5 * 60},
                  {"MST", -7 * 60},   {"MDT", -6 * 60},   {"PST", -8 * 60},   {"PDT", -7 * 60}};
    for (const auto& zone : kZones) {
        if (std::strlen(zone.name) == length && std::strncmp(text, zone.name, length) == 0) {
            minutes = zone.minutes;
            return true;
        }
    }
    return false;
}

// "[Day, ]D Mon YYYY H:MM[:SS][ AM|PM][ ]ZONE[ (comment)]" with values in their ranges; ZONE
// is +HHMM, +HH:MM, a name or nothing (UTC). Read here rather than by GMime because GMime
// passes over AM/PM and loses the zone written straight after the time.
bool readCommonDate(const char* text, int64_t& unixSeconds) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (linux_host::isBlank(*text)) ++text;
    Cursor at(text);
    int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (at.name(kDays, 7, weekday) && !(at.literal(',') && at.literal(' '))) return false;
    if (!at.number(1, 2, day) || !at.literal(' ') || !at.name(kMonths, 12, month) || !at.literal(' ') ||
        !at.number(4, 4, year) || !at.literal(' ') || !at.number(1, 2, hour) || !at.literal(':') ||
        !at.number(2, 2, minute))
        return false;
    if (at.literal(':') && !at.number(2, 2, second)) return false;
    const bool spaced = at.literal(' ');
    int meridiem = 0;  // 1 AM, 2 PM
    if (spaced && at.wordIgnoringCase("AM")) meridiem = 1;
    else if (spaced && at.wordIgnoringCase("PM")) meridiem = 2;
    if (meridiem != 0) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
        at.literal(' ');
    }
    int zoneMinutes = 0;
    const bool east = at.literal('+');
    if (east || at.literal('-')) {
        int zoneHours = 0, zoneRest = 0, zone = 0;
        const char* digits = at.here();
        if (!at.number(2, 4, zone)) return false;
        if (at.here() - digits == 4) {
            zoneHours = zone / 100;
            zoneRest = zone % 100;
        } else if (at.here() - digits == 2 && at.literal(':') && at.number(2, 2, zoneRest)) {
            zoneHours = zone;
        } else {
            return false;
        }
        if (zoneHours > 12 || zoneRest > 59) return false;
        zoneMinutes = (east ? 1 : -1) * (zoneHours * 60 + zoneRest);
    } else if (!at.atEnd() && !at.atComment()) {
        std::size_t length = 0;
        if (!at.letters(length) || !namedZone(at.here() - length, length, zoneMinutes)) return false;
    }
    if (!at.atEnd() && !(at.literal(' ') && at.atComment() && at.restIsComment())) return false;
    const int monthDays = kMonthDays[month] + (month == 1 && isLeap(year) ? 1 : 0);
    if (year < 1970 || day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 59) return false;
    unixSeconds = daysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second -
                  int64_t{zoneMinutes} * 60;
    return true;
}

}  // namespace

bool headerDateTime(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    int64_t unixSeconds = 0;
    if (readCommonDate(text, unixSeconds)) return toFileTime(unixSeconds, text, utc);
    return headerDateTimeFully(text, utc);
}

bool deliveryTime(const HeaderFields& fields, FILETIME& utc) {
    // Each relay puts its Received line on top: the first readable one is the newest. Its
    // date follows the last ";", and only that much is unfolded.
    for (std::size_t i = 0; i < fields.receivedCount; ++i) {
        const std::string_view received = fields.received[i];
        const std::size_t stamp = received.rfind(';');
        if (stamp != std::string_view::npos && headerDateTime(unfoldedValue(received.substr(stamp + 1)).c_str(), utc))
            return true;
    }
    return fields.date.data() != nullptr && headerDateTime(unfoldedValue(fields.date).c_str(), utc);
}

bool headerDateTimeFully(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    ensureGMime();
    GDateTime* date = g_mime_utils_header_decode_date(text);
    if (date == nullptr) return false;
    const int64_t unixSeconds = g_date_time_to_unix(date);
    g_date_time_unref(date);
    return toFileTime(unixSeconds, text, utc);
}

}  // namespace platform::mailtext
