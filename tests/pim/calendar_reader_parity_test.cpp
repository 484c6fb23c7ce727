// The store reads events and to-dos from their content lines itself. Across a table of shapes
// its subjects, places, notes and times must be what KCalendarCore, the maintained iCalendar
// parser on libical, reads from the same component, except where the store deliberately
// differs: an all-day event's end (the store keeps DTEND as written, KCalendarCore gives the
// last day it covers), the end of an event that gives none, and a to-do whose due date is a
// day while its start has a time (KCalendarCore drops the start's time; the store keeps it).
#include <gtest/gtest.h>

#include <KCalendarCore/Event>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/Todo>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/pim.h"
#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/qt_text.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::AppointmentProperty;
using platform::TaskProperty;
using platform::DATE;
using platform::pimstore::CalendarReader;

// A point in time of KCalendarCore's as a store date in local time, the C library's local time
// as of the last tzset(); a day without time of day and a floating time keep their wall time,
// an all-day item at midnight. False for an invalid time.
bool toStoreDate(const QDateTime& time, bool dateOnly, DATE& out) {
    if (!time.isValid()) return false;
    QDateTime local = time;
    if (dateOnly) {
        local = QDateTime(time.date(), QTime(0, 0), Qt::UTC);  // a plain day and time, never converted
    } else if (time.timeSpec() != Qt::LocalTime) {
        // The C library's local time: Qt's own conversions look at the system's zone files
        // again for every date, or search the zone's transitions at great cost.
        const qint64 msecs = time.toMSecsSinceEpoch();
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        const std::time_t clock = static_cast<std::time_t>(seconds);
        std::tm parts{};
        if (localtime_r(&clock, &parts) == nullptr) return false;
        local = QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                          QTime(parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(msecs - seconds * 1000)),
                          Qt::UTC);
    }
    if (!local.isValid()) return false;
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from the start of the day, so
    // it is added to the magnitude: -1.25 is 29 December 1899, 06:00.
    out = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

const std::string kZones = std::string(kBerlinZone) +
    // A zone under a name no system knows, as Outlook writes them.
    "BEGIN:VTIMEZONE\r\nTZID:Custom Pacific\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+1200\r\nTZOFFSETTO:+1200\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

enum class EndRule {
    Same,           // as KCalendarCore reads it
    DayAfterItsEnd  // an all-day event: KCalendarCore gives the last day, the store the day after
};

struct Shape {
    const char* what;
    const char* component;
    EndRule end;
};

const Shape kShapes[] = {
    {"UTC", "BEGIN:VEVENT\r\nSUMMARY:Utc\r\nDTSTART:20060307T090000Z\r\nDTEND:20060307T103000Z\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"floating", "BEGIN:VEVENT\r\nSUMMARY:Float\r\nDTSTART:20060505T140000\r\nDTEND:20060505T150000\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"zone of the file, summer and winter",
     "BEGIN:VEVENT\r\nSUMMARY:Zoned\r\nDTSTART;TZID=Europe/Berlin:20060707T090000\r\n"
     "DTEND;TZID=Europe/Berlin:20061230T100000\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"zone only the file knows",
     "BEGIN:VEVENT\r\nSUMMARY:Custom\r\nDTSTART;TZID=Custom Pacific:20060707T090000\r\n"
     "DTEND;TZID=Custom Pacific:20060707T100000\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"system zone by name",
     "BEGIN:VEVENT\r\nSUMMARY:System\r\nDTSTART;TZID=Asia/Tokyo:20060707T090000\r\n"
     "DTEND;TZID=America/Los_Angeles:20060707T100000\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"DURATION in hours", "BEGIN:VEVENT\r\nSUMMARY:Dur\r\nDTSTART:20060101T220000Z\r\nDURATION:PT3H\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"DURATION of a day across the change to summer time",
     "BEGIN:VEVENT\r\nSUMMARY:Dst\r\nDTSTART;TZID=Europe/Berlin:20060325T120000\r\nDURATION:P1D\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"recurring", "BEGIN:VEVENT\r\nSUMMARY:Weekly\r\nDTSTART:20060102T080000Z\r\nDTEND:20060102T083000Z\r\n"
                  "RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE:20060109T080000Z\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"all day", "BEGIN:VEVENT\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20061224\r\nDTEND;VALUE=DATE:20061227\r\nEND:VEVENT\r\n",
     EndRule::DayAfterItsEnd},
    {"texts with escapes, folds and an alarm",
     "BEGIN:VEVENT\r\nSUMMARY:Lunch\\, then\\; talk\r\nLOCATION:Caf\xC3\xA9 \\\"Nord\\\"\r\n"
     "DESCRIPTION:line one\\nline two\r\n  folded on\r\nDTSTART:20060101T120000Z\r\nDTEND:20060101T130000Z\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"broken dates", "BEGIN:VEVENT\r\nSUMMARY:Broken\r\nDTSTART:2006XX10T100000\r\nDTEND:20060110T110000Z\r\nEND:VEVENT\r\n",
     EndRule::Same},
    {"to-do, zoned start and due",
     "BEGIN:VTODO\r\nSUMMARY:Taxes\r\nDESCRIPTION:forms\r\nDTSTART;TZID=Europe/Berlin:20060110T090000\r\n"
     "DUE;TZID=Europe/Berlin:20060415T170000\r\nEND:VTODO\r\n",
     EndRule::Same},
    {"to-do, UTC due only", "BEGIN:VTODO\r\nSUMMARY:Renew\r\nDUE:20060401T170000Z\r\nEND:VTODO\r\n", EndRule::Same},
};

struct Read {
    std::string subject, location, body;
    bool hasFirst = false, hasSecond = false;
    double first = 0, second = 0;
};

std::string text(const QString& value) { return value.toStdString(); }

// What KCalendarCore reads, mapped as the store maps it.
Read readByLibrary(const std::string& component) {
    const std::string whole =
        std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") + kZones + component + "END:VCALENDAR\r\n";
    KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
    KCalendarCore::ICalFormat format;
    Read read;
    EXPECT_TRUE(format.fromRawString(calendar, QByteArray::fromStdString(whole)));
    if (!calendar->rawEvents().isEmpty()) {
        const KCalendarCore::Event& event = *calendar->rawEvents().first();
        read.subject = text(event.summary());
        read.location = text(event.location());
        read.body = text(event.description());
        read.hasFirst = toStoreDate(event.dtStart(), event.allDay(), read.first);
        read.hasSecond = toStoreDate(event.dtEnd(), event.allDay(), read.second);
    } else if (!calendar->rawTodos().isEmpty()) {
        const KCalendarCore::Todo& todo = *calendar->rawTodos().first();
        read.subject = text(todo.summary());
        read.body = text(todo.description());
        read.hasFirst = toStoreDate(todo.dtStart(), todo.allDay(), read.first);
        read.hasSecond = todo.hasDueDate() && toStoreDate(todo.dtDue(), todo.allDay(), read.second);
    }
    return read;
}

Read readByStore(CalendarReader& reader, const std::string& component) {
    Read read;
    const bool isTask = component.find("BEGIN:VTODO") == 0;
    const std::optional<platform::pimstore::PimRecord> record =
        isTask ? reader.readTask(component, kZones, u"-") : reader.readAppointment(component, kZones, u"-");
    EXPECT_TRUE(record.has_value());
    if (!record) return read;
    if (isTask) {
        read.subject = utf8(record->texts[static_cast<int>(TaskProperty::Subject)]);
        read.body = utf8(record->texts[static_cast<int>(TaskProperty::Body)]);
    } else {
        read.subject = utf8(record->texts[static_cast<int>(AppointmentProperty::Subject)]);
        read.location = utf8(record->texts[static_cast<int>(AppointmentProperty::Location)]);
        read.body = utf8(record->texts[static_cast<int>(AppointmentProperty::Body)]);
    }
    read.hasFirst = record->hasFirstDate;
    read.hasSecond = record->hasSecondDate;
    read.first = record->firstDate;
    read.second = record->secondDate;
    return read;
}

class CalendarReaderParityTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        setenv("TZ", GetParam(), 1);
        tzset();
    }
    void TearDown() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_P(CalendarReaderParityTest, EveryShapeReadsAsTheLibraryReadsIt) {
    CalendarReader reader;
    constexpr double kSecond = 1.0 / 86400;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        const Read expected = readByLibrary(shape.component);
        const Read actual = readByStore(reader, shape.component);
        EXPECT_EQ(actual.subject, expected.subject);
        EXPECT_EQ(actual.location, expected.location);
        EXPECT_EQ(actual.body, expected.body);
        ASSERT_EQ(actual.hasFirst, expected.hasFirst);
        ASSERT_EQ(actual.hasSecond, expected.hasSecond);
        EXPECT_NEAR(actual.first, expected.first, kSecond);
        const double dayAfter = shape.end == EndRule::DayAfterItsEnd ? 1.0 : 0.0;
        EXPECT_NEAR(actual.second, expected.second + dayAfter, kSecond);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarReaderParityTest, ::testing::Values("UTC", "Europe/Berlin", "America/New_York"));

}  // namespace
}  // namespace testing_support
