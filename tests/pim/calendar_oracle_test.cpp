// The store's calendar reader held to libical, property by property: every case is one event
// or to-do, and what the store reads of the case's field is worked out by hand from the file.
// Either libical reads the whole item alike, or the two differ in that field in the way one
// of the store's named rules says, and nowhere else. (TZ=UTC; Berlin is UTC+1 in winter and
// UTC+2 from 26 March 2006, 01:00 UTC; the custom zones are UTC+3 and UTC-7.)
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "platform/pim.h"
#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"
#include "tests/oracles/calendar_differential.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::AppointmentProperty;
using platform::TaskProperty;

// These zones go into the file of every case, whether it uses them or not. Berlin is known to the
// system as well, so its cases also cover the choice between the two definitions; the two custom
// zones can only come from the file.
const std::string kZones = std::string(kBerlinZone) +
    // Names no system knows: one with a blank at its end, one with a ';' in it.
    "BEGIN:VTIMEZONE\r\nTZID:Custom Zone \r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Mountain;Office\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "TZOFFSETFROM:-0700\r\nTZOFFSETTO:-0700\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// One row of the table: an input, the field to look at, the value the store must read and, if
// libical reads that field otherwise, the rule that accounts for it. A row with a rule fails when
// libical turns out to agree, so the rule has to be cleared once the two read alike.
struct OracleCase {
    // Shown as the trace of a failure, which is how a failing row is found in the table.
    const char* what;
    const char* lines;  // the VEVENT's content lines; a to-do's when they start with "TODO "
    const char* field;  // as the comparison names it: Subject, Location, Categories, Body, identity,
                        // Start, End, StartDate, DueDate
    const char* value;  // what the store reads, by hand; a date as "YYYY-MM-DD HH:MM:SS", or "(none)"
    const char* rule;   // the named rule by which libical reads that field otherwise; null: alike
};

// Lines in a row carry their own line breaks, since END follows them directly. Two rows reach
// 11:00 UTC on 26 March by different ways. P1DT1H first moves 25 March 12:00 to 26 March 12:00 on
// the Berlin clock, which is now 10:00 UTC, and then adds the hour. PT24H adds 24 hours to 11:00
// UTC on the 25th. The skipped time 02:30 on 26 March is read with the winter offset of one hour,
// which gives 01:30 UTC.
const OracleCase kCases[] = {
    // Texts: escapes, folding, blanks, names and parameters.
    {"the escapes iCalendar defines", "SUMMARY:a\\nb\\Nc\\\\d\\;e\\,f\r\n", "Subject", "a\nb\nc\\d;e,f", nullptr},
    {"lines folded with a blank and with a tab", "SUMMARY:long\r\n  wrapped\r\n\ttext\r\n", "Subject", "long wrappedtext",
     nullptr},
    {"an escape split by a fold", "SUMMARY:split\\\r\n ,escape\r\n", "Subject", "split,escape", nullptr},
    {"a character split by a fold", "DESCRIPTION:caf\xC3\r\n \xA9\r\n", "Body", "caf\xC3\xA9", nullptr},
    {"blanks around the value", "LOCATION: \t Hall 2 \t \r\n", "Location", "Hall 2", nullptr},
    {"names in small letters, parameters with quoted colons and semicolons",
     "location;language=en;altrep=\"http://x:80/;a\":Hall\r\n", "Location", "Hall", nullptr},
    {"the first SUMMARY counts", "SUMMARY:first\r\nSUMMARY:second\r\n", "Subject", "first", nullptr},
    {"an alarm's DESCRIPTION is not the event's",
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nDESCRIPTION:Agenda\r\n",
     "Body", "Agenda", nullptr},
    {"categories over several lines, an escaped comma inside one",
     "CATEGORIES:Work\\, Team , Plan\r\nCATEGORIES:Home\r\n", "Categories", "Work, Team, Plan, Home", nullptr},
    {"the first UID with a text", "UID:\r\nUID:  \r\nUID:abc\\,1\r\n", "identity", "abc,1", nullptr},
    {"the first location with a text", "LOCATION:\r\nLOCATION: \r\nLOCATION:Hall\r\nLOCATION:Room\r\n", "Location",
     "Hall", nullptr},
    {"a to-do's texts", "TODO SUMMARY:File taxes\r\nDESCRIPTION:forms\r\n", "Subject", "File taxes", nullptr},
    {"other bytes before a dot make no group, nor a BEGIN", "..\x9B.BEGIN:VTODO\r\nUID:t1\r\n", "identity", "t1",
     nullptr},
    {"a BEGIN in a group opens nothing", "ITEM1.BEGIN:VALARM\r\nSUMMARY:Lunch\r\n", "Subject", "Lunch", nullptr},

    // Times and zones.
    {"UTC", "DTSTART:20060510T090000Z\r\n", "Start", "2006-05-10 09:00:00", nullptr},
    {"floating", "DTSTART:20060510T090000\r\n", "Start", "2006-05-10 09:00:00", nullptr},
    {"a date", "DTSTART;VALUE=DATE:20060510\r\n", "Start", "2006-05-10 00:00:00", nullptr},
    {"a zone the system knows", "DTSTART;TZID=America/New_York:20060710T090000\r\n", "Start", "2006-07-10 13:00:00",
     nullptr},
    {"the system's zone before the file's copy of it", "DTSTART;TZID=Europe/Berlin:20060710T090000\r\n", "Start",
     "2006-07-10 07:00:00", nullptr},
    {"a zone only the file knows, quoted, with a ';' in its name",
     "DTSTART;TZID=\"Mountain;Office\":20060110T090000\r\n", "Start", "2006-01-10 16:00:00", nullptr},
    {"the TZID parameter in small letters", "DTSTART;tzid=Europe/Berlin:20060110T090000\r\n", "Start",
     "2006-01-10 08:00:00", nullptr},
    {"a TZID no zone has: floating", "DTSTART;TZID=Nowhere:20060110T090000\r\n", "Start", "2006-01-10 09:00:00",
     nullptr},
    {"UTC whatever the TZID says", "DTSTART;TZID=Europe/Berlin:20060110T090000Z\r\n", "Start", "2006-01-10 09:00:00",
     nullptr},
    {"the end as written", "DTSTART:20060510T090000Z\r\nDTEND;TZID=Europe/Berlin:20060510T130000\r\n", "End",
     "2006-05-10 11:00:00", nullptr},
    {"a day of DURATION keeps the wall time across the change to summer time",
     "DTSTART;TZID=Europe/Berlin:20060325T120000\r\nDURATION:P1DT1H\r\n", "End", "2006-03-26 11:00:00", nullptr},
    {"hours of DURATION pass across the change", "DTSTART;TZID=Europe/Berlin:20060325T120000\r\nDURATION:PT24H\r\n",
     "End", "2006-03-26 11:00:00", nullptr},
    {"a DURATION back in time", "DTSTART;TZID=Europe/Berlin:20060326T120000\r\nDURATION:-P1D\r\n", "End",
     "2006-03-25 11:00:00", nullptr},
    {"an all-day event without end: the day after", "DTSTART;VALUE=DATE:20060510\r\n", "End", "2006-05-11 00:00:00",
     nullptr},
    {"an all-day event with hours of DURATION", "DTSTART;VALUE=DATE:20060510\r\nDURATION:PT36H\r\n", "End",
     "2006-05-11 12:00:00", nullptr},
    {"no end, no DURATION: an instant", "DTSTART:20060510T090000Z\r\n", "End", "2006-05-10 09:00:00", nullptr},
    {"a DURATION that is none", "DTSTART:20060510T090000Z\r\nDURATION:P1X\r\n", "End", "2006-05-10 09:00:00", nullptr},
    {"a to-do's due date", "TODO DTSTART;VALUE=DATE:20060110\r\nDUE;TZID=Europe/Berlin:20060415T170000\r\n", "DueDate",
     "2006-04-15 15:00:00", nullptr},
    {"a UTC time before the year 100 has no place", "DTSTART:00990101T000000Z\r\n", "Start", "(none)", nullptr},

    // Misreads the comparison found, each fixed.
    {"a TZID with a blank at its end names the system's zone", "DTSTART;TZID=Europe/Berlin :20060110T090000\r\n",
     "Start", "2006-01-10 08:00:00", nullptr},
    {"a TZID with a blank at its end names the file's zone of that name",
     "DTSTART;TZID=\"Custom Zone \":20060110T090000\r\n", "Start", "2006-01-10 06:00:00", nullptr},
    {"a blank before the colon is no part of the name", "SUMMARY :Lunch\r\n", "Subject", "Lunch", nullptr},
    {"a blank before the parameters is no part of the name", "DTSTART ;TZID=Europe/Berlin:20060110T090000\r\n", "Start",
     "2006-01-10 08:00:00", nullptr},
    {"a time the change to summer time skips: the offset before the change",
     "DTSTART;TZID=Europe/Berlin:20060326T023000\r\n", "Start", "2006-03-26 01:30:00", nullptr},
    {"a time the change to winter time repeats: its first occurrence", "DTSTART;TZID=Europe/Berlin:20061029T023000\r\n",
     "Start", "2006-10-29 00:30:00", nullptr},
    {"a time the change to summer time skips: the offset before the change",
     "DTSTART;TZID=America/New_York:20060402T023000\r\n", "Start", "2006-04-02 07:30:00", nullptr},
    {"a quoted TZID with more written after its quotes", "DTSTART;TZID=\"Custom Zone \"x=y:20060110T090000\r\n", "Start",
     "2006-01-10 06:00:00", nullptr},
    {"a stray carriage return and form feed around a value", "LOCATION:\rHall\f\r\n", "Location", "Hall", nullptr},

    // The store's own rules.
    {"an alarm left open costs only itself", "SUMMARY:Lunch\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n", "Subject", "Lunch",
     "item with a nested component left open"},
    {"a component left open on a folded line", "SUMMARY:Lunch\nBE\n GIN:VALARM\n", "Subject", "Lunch",
     "item with a nested component left open"},
    {"a BEGIN without a value opens nothing", "BEGIN;\r\nSUMMARY:Lunch\r\n", "Subject", "Lunch", "line without a value"},
    {"a BEGIN after a carriage return: what follows is the alarm's",
     "\rBEGIN:VALARM\r\nSUMMARY:Lunch\r\n", "Subject", "", "stray control character around a name"},
    {"a comma after an escaped backslash separates", "CATEGORIES:a\\\\,b\r\n", "Categories", "a\\, b",
     "comma libical takes for an escaped one"},
    {"a comma three characters after an escape separates", "CATEGORIES:a\\,b,c\r\n", "Categories", "a,b, c",
     "comma libical takes for an escaped one"},
    {"a time with a digit missing", "DTSTART:19970701T13000Z\r\n", "Start", "(none)", "time with a digit missing or more"},
    {"a day that does not exist", "DTSTART:20020100T090000Z\r\n", "Start", "(none)", "day or time that does not exist"},
    {"a year after 3000", "DTSTART;VALUE=DATE:40440202\r\n", "Start", "4044-02-02 00:00:00", "year after 3000"},
    {"a line without a value", "LOCATION;ALTREP=cid\r\nLOCATION:Hall\r\n", "Location", "Hall", "line without a value"},
    {"an unreadable duration written again", "DTSTART:20060510T090000Z\r\nDURATION:PT1H3X\r\nDURATION:PT1H30M\r\n",
     "End", "2006-05-10 09:00:00", "property written twice"},
    {"escapes iCalendar does not define", "SUMMARY:C:\\Users\\tom\\\r\n", "Subject", "C:Userstom\\",
     "escape that iCalendar does not define"},
    {"empty categories", "CATEGORIES:a,,b\r\n", "Categories", "a, b", "empty categories"},
    {"a list in quotes", "CATEGORIES:\"a,b\"\r\n", "Categories", "\"a, b\"", "quotes in a list of categories"},
    {"a parameter without a value", "LOCATION;ROOM;X-A=b:Hall\r\n", "Location", "Hall",
     "parameter without a name or a value"},
    {"a parameter without a name", "DTSTART;=TZ;VALUE=DATE-TIME:20240505T070001\r\n", "Start", "2024-05-05 07:00:01",
     "parameter without a name or a value"},
    {"a property in a group", "ITEM1.SUMMARY:Lunch\r\n", "Subject", "Lunch", "property in a group"},
    {"a leap second", "DTSTART:20051231T235960Z\r\n", "Start", "2005-12-31 23:59:59", "leap second"},
    {"UTC with a small z", "DTSTART:20060510T090000z\r\n", "Start", "2006-05-10 09:00:00", "UTC written with a small z"},
    {"a duration in small letters", "DTSTART:20060510T090000Z\r\nDURATION:pt1h\r\n", "End", "2006-05-10 10:00:00",
     "duration libical refuses"},
    {"a duration past any calendar", "DTSTART:20060510T090000Z\r\nDURATION:P999999999999999999W\r\n", "End",
     "2006-05-10 09:00:00", "duration past any calendar"},
    {"a duration cut short", "DTSTART:20060510T090000Z\r\nDURATION:P1DT1H40\r\n", "End", "2006-05-10 09:00:00",
     "duration cut short"},
    {"a number without its unit before the time", "DTSTART:20060510T090000Z\r\nDURATION:P1D2T\r\n", "End",
     "2006-05-10 09:00:00", "duration cut short"},
    {"END without a name", "SUMMARY:Lunch\r\nEND:\r\nLOCATION:Hall\r\n", "Location", "Hall",
     "END that names no component"},
    {"a carriage return before a name", "\rLOCATION:Hall\r\n", "Location", "Hall", "stray control character around a name"},
    {"a carriage return before a group", "\rI.SUMMARY:Lunch\r\n", "Subject", "Lunch", "stray control character around a name"},
    {"a backslash before the colon after a parameter", "DTSTART;X-A=\\:20060111T090000Z\r\n", "Start",
     "2006-01-11 09:00:00", "backslash in a parameter"},
    {"a duration without a length", "DTSTART;VALUE=DATE:20060510\r\nDURATION:P\r\n", "End", "2006-05-11 00:00:00",
     "duration without a length"},
    {"a colon in a value after a TZID", "LOCATION;TZID=Europe/Berlin:Room: 5\r\n", "Location", "Room: 5",
     "colon in a value after a TZID"},
};

// The mark is for this table only and never reaches the reader. Taking at most five characters is
// fine for a shorter text too, which then simply does not match.
bool isTask(const OracleCase& c) { return std::string_view(c.lines).substr(0, 5) == "TODO "; }

std::string fileOf(const OracleCase& c) {
    const std::string kind = isTask(c) ? "VTODO" : "VEVENT";
    const std::string lines = isTask(c) ? std::string(c.lines + 5) : std::string(c.lines);
    // The zones stand ahead of the item, and the item is the only one in the file; both checks of
    // a case count on finding exactly one.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + kZones + "BEGIN:" + kind + "\r\n" + lines + "END:" + kind +
           "\r\nEND:VCALENDAR\r\n";
}

// A day and time as the store's date: days since 30 December 1899 and the fraction of the day.
double storeDate(const std::string& written) {
    using namespace std::chrono;
    // Reads fixed columns, so the value must be written in full as "YYYY-MM-DD HH:MM:SS" with
    // leading zeros. "(none)" is too short for this and would throw, which is why storeReads deals
    // with it before calling here.
    const int year = std::stoi(written.substr(0, 4)), month = std::stoi(written.substr(5, 2)),
              day = std::stoi(written.substr(8, 2));
    // The time of day in whole seconds: 09:00:00 gives 32400, which is 0.375 of a day.
    const int seconds = std::stoi(written.substr(11, 2)) * 3600 + std::stoi(written.substr(14, 2)) * 60 +
                        std::stoi(written.substr(17, 2));
    // Counting in calendar days keeps time zones and clock changes out of the expected value. 10
    // May 2006 is day 38847, so 09:00 on it becomes 38847.375.
    const auto days = (sys_days(std::chrono::year(year) / month / day) - sys_days(1899y / December / 30)).count();
    // Adding the fraction holds for days from 30 December 1899 on, and the dated values in the
    // table all lie after that. Earlier store dates carry the fraction on the magnitude instead.
    return static_cast<double>(days) + seconds / 86400.0;
}

// What the store reads of the case's field, as the case writes it.
::testing::AssertionResult storeReads(const OracleCase& c) {
    // Filled by splitComponents from the same file and handed on to the reader, which gets the
    // item's own text apart from the zones it refers to.
    std::string timeZones;
    const std::vector<std::string> components =
        platform::pimstore::splitComponents(fileOf(c), isTask(c) ? "VTODO" : "VEVENT", &timeZones);
    // A stray BEGIN or END in a case could split the item or swallow it, so the count is checked
    // before the first component is used.
    if (components.size() != 1) return ::testing::AssertionFailure() << components.size() << " items";
    // A new reader for each case, so that nothing it may keep from one file can help or disturb
    // the next.
    platform::pimstore::CalendarReader reader;
    // The last argument is a name given from outside. The identity cases write a UID and expect
    // that, not "item".
    const auto record = isTask(c) ? reader.readTask(components[0], timeZones, u"item")
                                  : reader.readAppointment(components[0], timeZones, u"item");
    if (!record) return ::testing::AssertionFailure() << "no item";
    const std::string field = c.field;
    // An appointment's Start and a to-do's StartDate share the record's first date, End and
    // DueDate its second.
    if (field == "Start" || field == "End" || field == "StartDate" || field == "DueDate") {
        const bool first = field == "Start" || field == "StartDate";
        const bool has = first ? record->hasFirstDate : record->hasSecondDate;
        const double date = first ? record->firstDate : record->secondDate;
        // A missing date is told by the flag alone; the number beside it is not looked at. This
        // return also keeps "(none)" away from storeDate.
        if (std::string(c.value) == "(none)")
            return has ? ::testing::AssertionFailure() << "a date " << date : ::testing::AssertionSuccess();
        if (!has) return ::testing::AssertionFailure() << "no date";
        // Half a second of tolerance absorbs the rounding of a day fraction held in a double, yet
        // a result that is off by one whole second still fails. The leap second case needs that,
        // as it expects 23:59:59 and not midnight.
        if (std::fabs(date - storeDate(c.value)) > 0.5 / 86400)
            return ::testing::AssertionFailure() << date << ", not " << storeDate(c.value);
        return ::testing::AssertionSuccess();
    }
    // The identity is the starting value, and the branches below replace it when they know the
    // field. A field name they do not know is therefore compared with the identity, so a new kind
    // of field needs a branch here first.
    std::u16string text = record->identity;
    if (isTask(c)) {
        // To-dos have only Subject and Body here; a to-do row that names Location or Categories
        // would be held against the identity.
        if (field == "Subject") text = record->texts[static_cast<int>(TaskProperty::Subject)];
        if (field == "Body") text = record->texts[static_cast<int>(TaskProperty::Body)];
    } else {
        const char* const names[] = {"Subject", "Location", "Categories", "Body"};
        // Runs parallel to names: the same index must mean the same field in both, and the loop's
        // bound of 4 has to grow with them.
        const AppointmentProperty properties[] = {AppointmentProperty::Subject, AppointmentProperty::Location,
                                                  AppointmentProperty::Categories, AppointmentProperty::Body};
        for (int i = 0; i < 4; ++i)
            if (field == names[i]) text = record->texts[static_cast<int>(properties[i])];
    }
    // Texts must match byte for byte in UTF-8, blanks included, which is what the cases on
    // trimming and folding rely on.
    if (utf8(text) != c.value) return ::testing::AssertionFailure() << "[" << utf8(text) << "]";
    return ::testing::AssertionSuccess();
}

// Two independent checks for each row. The store's value is held to the one worked out by hand, so
// an error that both readers share is still caught, and then the whole item is compared with
// libical, so that a difference in a field the row does not name is caught as well.
TEST(CalendarOracleTest, EveryCaseReadsAsTheFileSaysAndAsLibicalDoesButWhereARuleSaysOtherwise) {
    for (const OracleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Not fatal, so the comparison with libical still runs and shows how the other reader took
        // the same input.
        EXPECT_TRUE(storeReads(c));
        const CalendarComparison comparison = compareCalendarFile(fileOf(c));
        // With no item compared there would be no differences either, and a row without a rule
        // would pass for nothing. Being fatal, this ends the test with the remaining rows unread.
        ASSERT_EQ(comparison.compared, 1u);
        std::set<std::string> accepted;
        for (const ItemDifference& found : comparison.differences) {
            // A row without a rule allows no difference at all. With one, every difference must be
            // accepted by that very rule, in whatever field it shows: a start read otherwise can
            // change the end too. The null checks come first because a std::string cannot be built
            // from a null pointer.
            EXPECT_TRUE(found.acceptedBy != nullptr && c.rule != nullptr && found.acceptedBy->name == std::string(c.rule))
                << found.difference.field << ": the store reads [" << found.difference.store << "], libical ["
                << found.difference.library << "]"
                << (found.acceptedBy != nullptr ? std::string(", by the rule ") + found.acceptedBy->name : "");
            // Notes the field even if the check above failed; that failure is already reported,
            // and the check below only asks whether the named field differed.
            accepted.insert(found.difference.field);
        }
        if (c.rule != nullptr) {
            // Without this a rule could stay in the table although libical no longer reads the
            // field otherwise.
            EXPECT_EQ(accepted.count(c.field), 1u) << "libical reads it alike";
        }
    }
}

// The counterpart of the test above, which ties each row to its rule: here each accepted rule must
// be named by at least one row, so no exception stays in the list without an input that shows it.
// A new rule therefore needs a row in kCases whose text equals the rule's name exactly.
TEST(CalendarOracleTest, EveryRuleHasACase) {
    std::set<std::string> shown;
    for (const OracleCase& c : kCases)
        if (c.rule != nullptr) shown.insert(c.rule);
    // Not fatal, so one run names all the rules that lack a case.
    for (const AcceptedRule& rule : acceptedRules()) EXPECT_EQ(shown.count(rule.name), 1u) << rule.name;
}

}  // namespace
}  // namespace testing_support
