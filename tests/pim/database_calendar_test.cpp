// Thunderbird's calendar (calendar-data/local.sqlite) is read by the rules of calendar files:
// each event and to-do reads as the same item as the VEVENT or VTODO a calendar file would
// hold for it, written here by hand from what the rows say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/pim.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/store_check.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/sqlite_books.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::pimstore::FolderCache;
using platform::pimstore::ItemKind;
using platform::pimstore::PimRecord;

// Checks that items read from a calendar database equal the items read from a calendar file, using
// one table of cases for both. compare writes each case's row into a SQLite fixture and its
// component into one .ics file, reads the two sources through separate caches and matches the
// results by position. The event and to-do tests repeat this under several device time zones, set
// for the whole process. Two further tests pin an all-day event to absolute day numbers and check
// the report for an unknown database.
constexpr int64_t kAllDay = 8;  // the flags column's bit for dates without a time

struct Property {
    const char* key;
    const char* value;  // as Thunderbird stores it (a list of categories escaped by Thunderbird)
};

// One row of cal_events or cal_todos with its properties, and the component a calendar file
// holds for the same item (null: the row is no item).
struct CalendarCase {
    const char* what;
    CalendarRow row;
    std::vector<Property> properties;
    // Only the lines between BEGIN and END, which compare adds. Each line, the last included, must
    // end in CRLF because END is appended straight after it.
    const char* component;
};

// Serves twice: as the whole definition stored in a row's zone column, and as the definition the
// .ics file holds for this TZID. The offset is a fixed +03:00, so 06:00 UTC in the row is 09:00 in
// the component.
const char* const kOtherZone =
    "BEGIN:VTIMEZONE\r\nTZID:Custom/Plus Three\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// The order matters in two ways: rows and components are compared by position, and the all-day
// test takes its row by index 3. A case inserted before that one changes what the test reads.
// ev-utc appears twice, told apart by its recurrence id, so the changed occurrence must come out
// as an item of its own.
std::vector<CalendarCase> eventCases() {
    return {
        {"timed, in UTC",
         {.id = "ev-utc", .title = "Standup", .first = utcMicroseconds(2025, 5, 10, 7, 30), .firstZone = "UTC",
          .second = utcMicroseconds(2025, 5, 10, 8, 30), .secondZone = "UTC"},
         {{"LOCATION", "Room 1"},
          {"DESCRIPTION", "Agenda:\nitem, one; two \\ three"},
          {"CATEGORIES", "Work,Travel\\, long"}},
         "UID:ev-utc\r\nSUMMARY:Standup\r\nLOCATION:Room 1\r\nDESCRIPTION:Agenda:\\nitem\\, one\\; two \\\\ three\r\n"
         "CATEGORIES:Work,Travel\\, long\r\nDTSTART:20250510T073000Z\r\nDTEND:20250510T083000Z\r\n"},
        {"timed, in a zone (10:00 UTC is noon in Berlin in May)",
         {.id = "ev-berlin", .title = "Lunch", .first = utcMicroseconds(2025, 5, 10, 10, 0), .firstZone = "Europe/Berlin",
          .second = utcMicroseconds(2025, 5, 10, 11, 0), .secondZone = "Europe/Berlin"},
         {},
         "UID:ev-berlin\r\nSUMMARY:Lunch\r\nDTSTART;TZID=Europe/Berlin:20250510T120000\r\n"
         "DTEND;TZID=Europe/Berlin:20250510T130000\r\n"},
        {"floating: the wall time, stored as if it were UTC",
         {.id = "ev-floating", .title = "Gym", .first = utcMicroseconds(2025, 5, 11, 9, 0), .firstZone = "floating",
          .second = utcMicroseconds(2025, 5, 11, 10, 0), .secondZone = "floating"},
         {},
         "UID:ev-floating\r\nSUMMARY:Gym\r\nDTSTART:20250511T090000\r\nDTEND:20250511T100000\r\n"},
        {"all day: ends at 0:00 of the next day",
         {.id = "ev-day", .title = "Holiday", .flags = kAllDay, .first = utcMicroseconds(2025, 5, 12),
          .firstZone = "floating", .second = utcMicroseconds(2025, 5, 13), .secondZone = "floating"},
         {},
         "UID:ev-day\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20250512\r\nDTEND;VALUE=DATE:20250513\r\n"},
        {"all day, the day in its zone (midnight in Berlin is 22:00 UTC the day before)",
         {.id = "ev-day-berlin", .title = "Fair", .flags = kAllDay, .first = utcMicroseconds(2025, 5, 13, 22, 0),
          .firstZone = "Europe/Berlin", .second = utcMicroseconds(2025, 5, 14, 22, 0), .secondZone = "Europe/Berlin"},
         {},
         "UID:ev-day-berlin\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20250514\r\nDTEND;VALUE=DATE:20250515\r\n"},
        {"a start and no end",
         {.id = "ev-instant", .title = "Reminder", .first = utcMicroseconds(2025, 5, 15, 8, 0), .firstZone = "UTC"},
         {},
         "UID:ev-instant\r\nSUMMARY:Reminder\r\nDTSTART:20250515T080000Z\r\n"},
        {"no title, no times", {.id = "ev-bare"}, {{"LOCATION", "Somewhere"}}, "UID:ev-bare\r\nLOCATION:Somewhere\r\n"},
        {"a zone Thunderbird did not know, kept whole",
         {.id = "ev-custom", .title = "Call", .first = utcMicroseconds(2025, 5, 16, 6, 0), .firstZone = kOtherZone},
         {},
         "UID:ev-custom\r\nSUMMARY:Call\r\nDTSTART;TZID=Custom/Plus Three:20250516T090000\r\n"},
        {"a changed occurrence has its own properties",
         {.id = "ev-utc", .title = "Standup moved", .first = utcMicroseconds(2025, 5, 17, 9, 0), .firstZone = "UTC",
          .recurrenceId = utcMicroseconds(2025, 5, 17, 7, 30), .recurrenceZone = "UTC"},
         {{"LOCATION", "Room 2"}},
         "UID:ev-utc\r\nRECURRENCE-ID:20250517T073000Z\r\nSUMMARY:Standup moved\r\nLOCATION:Room 2\r\n"
         "DTSTART:20250517T090000Z\r\n"},
        {"deleted while offline, waiting to be synchronised",
         {.id = "ev-deleted", .title = "Gone", .first = utcMicroseconds(2025, 5, 18), .firstZone = "UTC",
          .offlineJournal = int64_t{4}},
         {},
         nullptr},
        {"of another calendar in the same file",
         {.id = "ev-other", .title = "Other calendar", .first = utcMicroseconds(2025, 5, 19, 12, 0), .firstZone = "UTC",
          .calendarId = "cal-2"},
         {},
         "UID:ev-other\r\nSUMMARY:Other calendar\r\nDTSTART:20250519T120000Z\r\n"},
    };
}

// For a to-do the row's second time is its due time. The second case sets it without a start:
// 16:00 UTC is written as 18:00, because Berlin is two hours ahead in April.
std::vector<CalendarCase> todoCases() {
    return {
        {"dates alone",
         {.id = "td-taxes", .title = "File taxes", .flags = kAllDay, .first = utcMicroseconds(2025, 4, 1),
          .firstZone = "floating", .second = utcMicroseconds(2025, 4, 15), .secondZone = "floating"},
         {{"DESCRIPTION", "Forms A, B"}},
         "UID:td-taxes\r\nSUMMARY:File taxes\r\nDESCRIPTION:Forms A\\, B\r\nDTSTART;VALUE=DATE:20250401\r\n"
         "DUE;VALUE=DATE:20250415\r\n"},
        {"a due time alone",
         {.id = "td-call", .title = "Call back", .second = utcMicroseconds(2025, 4, 2, 16, 0), .secondZone = "Europe/Berlin"},
         {},
         "UID:td-call\r\nSUMMARY:Call back\r\nDUE;TZID=Europe/Berlin:20250402T180000\r\n"},
    };
}

// A plain copy of the record fields on which both sources must agree. The flags stand beside the
// dates so that a missing date differs from a date of 0, and the defaulted comparison allows no
// tolerance on dates.
struct Read {
    std::string identity;
    std::vector<std::u16string> texts;
    bool hasFirst, hasSecond;
    platform::DATE first, second;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Read;
// without it a mismatch would print as raw bytes.
void PrintTo(const Read& read, std::ostream* out) {
    *out << read.identity << " [";
    for (const auto& text : read.texts) *out << utf8(text) << "|";
    *out << "] " << read.hasFirst << ":" << read.first << " " << read.hasSecond << ":" << read.second;
}

// A new cache for each call means nothing parsed from one source can be reused for the other.
std::vector<Read> readAll(ItemKind kind, const std::string& source) {
    FolderCache cache(kind);
    cache.setSources({source});
    const auto snapshot = cache.snapshot();
    std::vector<Read> all;
    for (std::size_t i = 0; i < snapshot->count(); ++i) {
        const auto record = snapshot->record(i);
        if (!record) {
            // A position that gives no record still takes a place, so later items keep their
            // positions in the comparison.
            all.push_back(Read{"-", {}, false, false, 0, 0});
            continue;
        }
        all.push_back(Read{utf8(record->identity), record->texts, record->hasFirstDate, record->hasSecondDate,
                           record->firstDate, record->secondDate});
    }
    return all;
}

void compare(ItemKind kind, const std::vector<CalendarCase>& cases) {
    FixtureTree tree;
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + std::string(kBerlinZone) + kOtherZone;
    const char* name = kind == ItemKind::Appointment ? "VEVENT" : "VTODO";
    {
        // The enclosing block ends this object's life before the folder is read, so the reader
        // does not meet a database still in use here.
        TestDatabase calendar(tree.hostPath("thunderbird/calendar-data/local.sqlite"));
        createThunderbirdCalendar(calendar);
        for (const CalendarCase& c : cases) {
            if (kind == ItemKind::Appointment) addThunderbirdEvent(calendar, c.row);
            else addThunderbirdTodo(calendar, c.row);
            // The id alone would not tell the two ev-utc rows apart: the recurrence id ties Room 2
            // to the moved occurrence and leaves Room 1 with the other row.
            for (const Property& property : c.properties)
                addThunderbirdProperty(calendar, c.row.id, property.key, property.value, c.row.recurrenceId,
                                       c.row.calendarId);
            // A case without a component still has its row in the database. If the reader took
            // that row for an item, the counts below would differ.
            if (c.component != nullptr) ics += std::string("BEGIN:") + name + "\r\n" + c.component + "END:" + name + "\r\n";
        }
    }
    tree.file("files/calendar.ics", ics + "END:VCALENDAR\r\n");
    const std::vector<Read> fromRows = readAll(kind, tree.hostPath("thunderbird"));
    const std::vector<Read> fromFile = readAll(kind, tree.hostPath("files/calendar.ics"));
    // Ends the comparison on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(fromRows.size(), fromFile.size());
    std::size_t item = 0;
    for (const CalendarCase& c : cases) {
        // Skipped cases do not advance item, so the positions drift apart: ev-other is case 10,
        // counted from 0, but item 9.
        if (c.component == nullptr) continue;
        EXPECT_EQ(fromRows[item], fromFile[item]) << c.what;
        ++item;
    }
}

// Floating and UTC times differ only on a device whose zone is not UTC.
class DeviceZone {
public:
    // Changing TZ is not enough by itself: tzset makes the C library take up the new value.
    explicit DeviceZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Leaves the process in UTC whatever it had before, also when the scope is left early.
    ~DeviceZone() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST(DatabaseCalendarTest, ThunderbirdsEventsReadAsTheSameEventsInACalendarFile) {
    // One zone behind UTC and one ahead, so a shift by the device's zone shows in either
    // direction. Midnight UTC on 12 May is 20:00 on 11 May in New York, which would move an
    // all-day event to the wrong day, and 09:00 on 12 May in Tokyo.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
        SCOPED_TRACE(zone);
        const DeviceZone device(zone);
        compare(ItemKind::Appointment, eventCases());
    }
}

TEST(DatabaseCalendarTest, ThunderbirdsToDosReadAsTheSameToDosInACalendarFile) {
    for (const char* zone : {"UTC", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const DeviceZone device(zone);
        compare(ItemKind::Task, todoCases());
    }
}

// Comparing two readings cannot show an error they share, so this test checks the numbers
// themselves. Its row, index 3 of the event cases, is ev-day.
TEST(DatabaseCalendarTest, AnAllDayEventEndsAtMidnightAfterItsDay) {
    FixtureTree tree;
    {
        TestDatabase calendar(tree.hostPath("calendar/local.sqlite"));
        createThunderbirdCalendar(calendar);
        addThunderbirdEvent(calendar, eventCases()[3].row);
    }
    const std::vector<Read> read = readAll(ItemKind::Appointment, tree.hostPath("calendar"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].hasFirst && read[0].hasSecond);
    // 12 May 2025 is day 45789 of the store's calendar (days since 30 December 1899).
    EXPECT_EQ(read[0].first, 45789.0);
    // The end is exclusive: a one-day event spans exactly 1.0, from 45789 to 45790.
    EXPECT_EQ(read[0].second, 45790.0);
}

TEST(DatabaseCalendarTest, ACalendarOfAnotherProgramIsPassedOverWithItsReason) {
    FixtureTree tree;
    {
        TestDatabase deleted(tree.hostPath("calendar/deleted.sqlite"));
        // A valid SQLite file with a calendar-like table but neither cal_events nor cal_todos, so
        // it is its content that gets it passed over.
        deleted.exec("CREATE TABLE cal_deleted_items (cal_id TEXT, id TEXT, time_deleted INTEGER, recurrence_id INTEGER)");
    }
    const auto check = platform::pimstore::checkFolder(tree.hostPath("calendar"), ItemKind::Appointment);
    ASSERT_EQ(check.passedOver.size(), 1u);
    EXPECT_EQ(check.passedOver[0].name, "deleted.sqlite");
    EXPECT_EQ(check.passedOver[0].reason, "not a calendar this program knows (not Thunderbird's)");
}

}  // namespace
}  // namespace testing_support
