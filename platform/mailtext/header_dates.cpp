#include "platform/mailtext/header_dates.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/ascii_text.h"
#include "platform/linux/civil_date.h"
#include "platform/linux/file_time.h"
#include "platform/mailtext/glib_owners.h"
#include "platform/mailtext/gmime_setup.h"

namespace platform::mailtext {

namespace {

// GMime reads an unreadable date as the epoch; only a date it really found counts.
bool toFileTime(int64_t unixSeconds, const char* text, FILETIME& utc) {
    if (unixSeconds == 0 && std::strstr(text, "1970") == nullptr) return false;
    return linux_host::fileTimeFromUnix(unixSeconds, 0, utc);
}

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
// for old mail, and its military letters, with the signs RFC 822 gave them (A is +1 hour),
// as GMime reads them.
bool namedZone(const char* text, std::size_t length, int& minutes) {
    if (length == 1 && text[0] >= 'A' && text[0] <= 'Y' && text[0] != 'J') {
        const char letter = text[0];
        minutes = 60 * (letter <= 'I' ? letter - 'A' + 1 : letter <= 'M' ? letter - 'K' + 10 : -(letter - 'N' + 1));
        return true;
    }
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

// "[Day[,] ]D Mon YYYY H:MM[:SS][ AM|PM][ ]ZONE[ (comment)]" with values in their ranges; ZONE
// is +HHMM, +HH:MM, +HMM (hours and minutes, as "-600" and "+530" are meant), a name after a
// blank (UTC when not known) or nothing (UTC). Read here rather than by GMime because GMime passes over AM/PM and loses
// the zone written straight after the time, with a colon or with three digits. Years from
// 1969 on, as GMime reads them. A date of this form whose zone GMime reads its own way (a
// comment after a name not known, or a comment where no zone is written) is not read here:
// forGMime is then the date with its time in 24 hours and what follows the time, for GMime to
// read without losing the AM or PM.
bool readCommonDate(const char* text, int64_t& unixSeconds, std::string& forGMime) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    while (linux_host::isBlank(*text)) ++text;
    Cursor at(text);
    int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (at.name(kDays, 7, weekday)) {
        at.literal(',');  // often left out
        if (!at.literal(' ')) return false;
    }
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
    const char* const afterTime = at.here();
    bool zoneForGMime = false;  // the zone is GMime's to read, from afterTime on
    const bool east = at.literal('+');
    if (east || at.literal('-')) {
        int zoneHours = 0, zoneRest = 0, zone = 0;
        const char* digits = at.here();
        if (!at.number(2, 4, zone)) return false;
        if (at.here() - digits >= 3) {
            zoneHours = zone / 100;
            zoneRest = zone % 100;
        } else if (at.here() - digits == 2 && at.literal(':') && at.number(2, 2, zoneRest)) {
            zoneHours = zone;
        } else {
            return false;
        }
        if (zoneHours > 23 || zoneRest > 59) return false;
        zoneMinutes = (east ? 1 : -1) * (zoneHours * 60 + zoneRest);
    } else if (!at.atEnd() && !at.atComment()) {
        std::size_t length = 0;
        // A name glued to the time ("08:00EST") GMime does not read as a zone.
        if (at.here()[-1] != ' ' || !at.letters(length)) return false;
        // A name not known ("CEST") is UTC, as GMime reads it, and the AM or PM before it
        // still counts; GMime would take a zone from a comment after it instead.
        zoneForGMime =
            !namedZone(at.here() - length, length, zoneMinutes) && !at.atEnd() && std::strcmp(at.here(), " ") != 0;
    }
    const bool zoneWritten = at.here() != afterTime;
    // A comment may close it, after a blank ("PM (EDT)" has had its blank read already), or
    // a blank.
    if (!at.atEnd() && !((at.here()[-1] == ' ' || at.literal(' ')) && (at.atEnd() || (at.atComment() && at.restIsComment()))))
        return false;
    if (year < 1969 || day < 1 || day > linux_host::daysInMonth(year, month + 1) || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    // Where no zone is written, GMime takes one from the comment's first word ("08:00 (EDT)"):
    // read here when the comment is one word of letters, else left to GMime.
    if (!zoneWritten && !at.atEnd()) {
        const std::size_t length = std::strlen(at.here()) - 2;
        for (std::size_t i = 1; i <= length && !zoneForGMime; ++i) zoneForGMime = !g_ascii_isalpha(at.here()[i]);
        if (!zoneForGMime) namedZone(at.here() + 1, length, zoneMinutes);
    }
    if (zoneForGMime) {
        char date[32];
        std::snprintf(date, sizeof date, "%d %s %04d %02d:%02d:%02d ", day, kMonths[month], year, hour, minute, second);
        forGMime.assign(date).append(afterTime);
        return false;
    }
    unixSeconds = linux_host::daysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second -
                  int64_t{zoneMinutes} * 60;
    return true;
}

}  // namespace

bool headerDateTime(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    int64_t unixSeconds = 0;
    std::string forGMime;
    if (readCommonDate(text, unixSeconds, forGMime)) return toFileTime(unixSeconds, text, utc);
    return headerDateTimeFully(forGMime.empty() ? text : forGMime.c_str(), utc);
}

namespace {

// The date of a raw field value, unfolded; a date as mail writes it is copied no further than
// onto the stack.
bool unfoldedDateTime(std::string_view raw, FILETIME& utc) {
    std::string room;
    const std::string_view value = unfoldedValue(raw, room);
    char text[128];
    if (value.size() >= sizeof text) return headerDateTime(std::string(value).c_str(), utc);
    std::memcpy(text, value.data(), value.size());
    text[value.size()] = 0;
    return headerDateTime(text, utc);
}

}  // namespace

bool deliveryTime(const HeaderFields& fields, FILETIME& utc) {
    // Each relay puts its Received line on top: the first readable one is the newest. Its
    // date follows the last ";", and only that much is unfolded.
    for (std::size_t i = 0; i < fields.receivedCount; ++i) {
        const std::string_view received = fields.received[i];
        const std::size_t stamp = received.rfind(';');
        if (stamp != std::string_view::npos && unfoldedDateTime(received.substr(stamp + 1), utc)) return true;
    }
    return fields.date.data() != nullptr && unfoldedDateTime(fields.date, utc);
}

bool headerDateTimeFully(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    ensureGMime();
    const GDateTimePtr date(g_mime_utils_header_decode_date(text));
    return date != nullptr && toFileTime(g_date_time_to_unix(date.get()), text, utc);
}

}  // namespace platform::mailtext
