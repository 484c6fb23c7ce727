// Thunderbird's calendars (calendar-data/local.sqlite): an event or to-do is a row of
// cal_events or cal_todos with its title and times, and the rest of its properties are rows
// of cal_properties. Each becomes the VEVENT or VTODO the calendar reader reads, so that its
// fields are read by the same rules as those of a calendar file.
#include <libical/ical.h>

#include <cstdint>
#include <ctime>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "platform/pimstore/book_database.h"
#include "platform/pimstore/calendar_values.h"
#include "platform/pimstore/database_books.h"

namespace platform::pimstore {

namespace {

// The flags column's bits that make a start and end dates alone, and a recurrence id a date.
constexpr int64_t kAllDay = 8;
constexpr int64_t kRecurrenceIdAllDay = 512;
// A row of a cached calendar that Thunderbird deleted while offline, kept until it syncs.
constexpr int64_t kDeletedOffline = 4;

// The columns of an event's or a to-do's row, in the order the statements select them.
enum Column { kId, kTitle, kFlags, kFirst, kFirstZone, kSecond, kSecondZone, kCalendar, kRecurrence, kRecurrenceZone };

constexpr const char* kEvents =
    "SELECT id, title, flags, event_start, event_start_tz, event_end, event_end_tz, cal_id, recurrence_id, "
    "recurrence_id_tz FROM cal_events WHERE offline_journal IS NULL OR offline_journal != ?1 ORDER BY rowid";
constexpr const char* kTodos =
    "SELECT id, title, flags, todo_entry, todo_entry_tz, todo_due, todo_due_tz, cal_id, recurrence_id, "
    "recurrence_id_tz FROM cal_todos WHERE offline_journal IS NULL OR offline_journal != ?1 ORDER BY rowid";
constexpr const char* kProperties =
    "SELECT cal_id, item_id, recurrence_id, key, value FROM cal_properties "
    "WHERE key IN ('LOCATION', 'DESCRIPTION', 'CATEGORIES') ORDER BY rowid";

// What names an item among the rows of cal_properties: its calendar, its id and, for a
// changed occurrence of a repeating one, the occurrence.
std::string itemKey(sqlite3_stmt* row, int calendar, int id, int recurrence) {
    std::string key = columnText(row, calendar);
    key += '\0';
    key += columnText(row, id);
    key += '\0';
    if (sqlite3_column_type(row, recurrence) != SQLITE_NULL) {
        key += 'R';
        key += columnText(row, recurrence);
    }
    return key;
}

// A value as iCalendar text: the characters that end a value or separate values escaped,
// each line break as "\n".
void appendText(std::string& out, std::string_view value, bool keepCommas = false) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (c == '\\' && keepCommas) {
            // A list as Thunderbird keeps it is escaped already: "\\" and "\," stay as they are.
            out += c;
            if (i + 1 < value.size()) out += value[++i];
        } else if (c == '\\' || c == ';' || (c == ',' && !keepCommas)) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
}

void appendProperty(std::string& out, const char* name, std::string_view value, bool list = false) {
    out += name;
    out += ':';
    appendText(out, value, list);
    out += "\r\n";
}

// A time column: microseconds since 1970 and the zone Thunderbird names beside them, "UTC",
// "floating" (the wall time, stored as if it were UTC), a zone's name, or a whole VTIMEZONE
// of a zone it did not know. A zoned time is written as the moment it names, in UTC; a date
// as the day it falls on in its zone.
void appendTime(std::string& out, const char* name, sqlite3_stmt* row, int value, int zoneColumn, bool dateOnly) {
    if (sqlite3_column_type(row, value) == SQLITE_NULL) return;
    const int64_t microseconds = sqlite3_column_int64(row, value);
    int64_t seconds = microseconds / 1000000 - (microseconds % 1000000 < 0 ? 1 : 0);
    const std::string zone = columnText(row, zoneColumn);
    const bool floating = zone.empty() || zone == "floating";
    if (dateOnly && !floating && zone != "UTC") {
        if (icaltimezone* known = icaltimezone_get_builtin_timezone(zone.c_str())) {
            // The day of the moment in that zone: its offset at that moment moves it.
            icaltimetype utc =
                icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
            int daylight = 0;
            seconds += icaltimezone_get_utc_offset_of_utc_time(known, &utc, &daylight);
        }
    }
    constexpr int64_t kDay = 86400;
    const int64_t days = seconds / kDay - (seconds % kDay < 0 ? 1 : 0);
    const int64_t rest = seconds - days * kDay;
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    if (year < 1 || year > 9999) return;  // no time a calendar file can hold
    char text[32];
    if (dateOnly)
        std::snprintf(text, sizeof text, ";VALUE=DATE:%04d%02d%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, ":%04d%02d%02dT%02d%02d%02d%s", year, month, day, static_cast<int>(rest / 3600),
                      static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), floating ? "" : "Z");
    out += name;
    out += text;
    out += "\r\n";
}

}  // namespace

std::optional<BookItems> readThunderbirdCalendar(sqlite3* database, ItemKind kind, std::string& failure) {
    const bool events = kind == ItemKind::Appointment;
    std::unordered_map<std::string, std::string> properties;  // by item, as content lines
    {
        const SqliteStatement rows = prepareStatement(database, kProperties, failure);
        if (!rows) return std::nullopt;
        int code;
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const std::string key = columnText(rows.get(), 3);
            appendProperty(properties[itemKey(rows.get(), 0, 1, 2)], key.c_str(), columnText(rows.get(), 4),
                           key == "CATEGORIES");
        }
        if (code != SQLITE_DONE) {
            failure = databaseFailure(database, code);
            return std::nullopt;
        }
    }
    const SqliteStatement rows = prepareStatement(database, events ? kEvents : kTodos, failure);
    if (!rows) return std::nullopt;
    sqlite3_bind_int64(rows.get(), 1, kDeletedOffline);
    BookItems items;
    items.program = "Thunderbird";
    const char* component = events ? "VEVENT" : "VTODO";
    int code;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        const int64_t flags = sqlite3_column_int64(row, kFlags);
        std::string text = std::string("BEGIN:") + component + "\r\n";
        const std::string id = columnText(row, kId);
        appendProperty(text, "UID", id);
        appendTime(text, "RECURRENCE-ID", row, kRecurrence, kRecurrenceZone, (flags & kRecurrenceIdAllDay) != 0);
        if (sqlite3_column_type(row, kTitle) != SQLITE_NULL) appendProperty(text, "SUMMARY", columnText(row, kTitle));
        if (const auto found = properties.find(itemKey(row, kCalendar, kId, kRecurrence)); found != properties.end())
            text += found->second;
        appendTime(text, "DTSTART", row, kFirst, kFirstZone, (flags & kAllDay) != 0);
        appendTime(text, events ? "DTEND" : "DUE", row, kSecond, kSecondZone, (flags & kAllDay) != 0);
        text += std::string("END:") + component + "\r\n";
        items.components.push_back(std::move(text));
        items.keys.push_back(id);
    }
    if (code != SQLITE_DONE) {
        failure = databaseFailure(database, code);
        return std::nullopt;
    }
    return items;
}

}  // namespace platform::pimstore
