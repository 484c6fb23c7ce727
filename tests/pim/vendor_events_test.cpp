// Events and to-dos as calendar programs and sync tools write them: what each shape lists as
// subject, categories and date range. Every expected row is worked out by hand from the file
// (TZ=UTC; Berlin and Paris are UTC+1 in winter and UTC+2 in summer, from 26 March 2006 and
// 28 March 2004, 01:00 UTC; New York is UTC-5 in winter and UTC-4 in summer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search_options.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

using quarrix::searchOptions;

// These are bare content lines with no calendar wrapper, so a test can put them in front of any
// component it passes to calendar(). The +0300 of the last zone can come only from here: 09:00 in
// it has to list as 6:--, which shows that the file's own definition was used.
const std::string kZones = std::string(kBerlinZone) +
    // As an old calendar program wrote it: offsets without a single onset.
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nTZOFFSETTO:0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETTO:0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    // A name no system knows, written with a blank at its end.
    "BEGIN:VTIMEZONE\r\nTZID:Custom Zone \r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

// A row reads subject, bar, location, start, "to", end, categories. Parts that are missing leave
// their blanks behind, so the spacing in the expected text matters. Hours are in UTC and minutes
// show as "--": 9:00 plus P1WT1H30M ends at 10:30 a week later and is expected as 10:--.
struct EventCase {
    // Printed when the row differs, as the loop gives no other hint of which case failed.
    const char* what;
    // Holds neither BEGIN:VEVENT nor END:VEVENT, which the test adds; each line needs its own
    // CRLF, since END:VEVENT follows directly.
    const char* lines;  // the VEVENT's content lines; every event holds the word "Marker"
    const char* row;    // the listed row for a search of "marker" with notes on
};

// One event a row; each is searched alone, in a calendar that also holds the zones above.
const EventCase kEventCases[] = {
    {"no SUMMARY: the subject is empty, never the notes",
     "DESCRIPTION:Marker notes\r\nDTSTART:20060510T090000Z\r\nDTEND:20060510T100000Z\r\n",
     " |    5/10/2006 9:--  to  5/10/2006  10:--   "},
    {"an escaped comma stays inside its category",
     "SUMMARY:Marker\r\nCATEGORIES:Meeting\\, John,Work\r\n", "Marker |       Meeting, John, Work"},
    {"categories over several lines, blanks around each and empty ones dropped",
     "SUMMARY:Marker\r\nCATEGORIES:Home , Garden,,\r\nCATEGORIES:Pets\r\n", "Marker |       Home, Garden, Pets"},
    {"all-day event: ends where DTEND says, 0:00 of the day after",
     "SUMMARY:Marker\r\nDTSTART;VALUE=DATE:20060510\r\nDTEND;VALUE=DATE:20060511\r\n",
     "Marker |    5/10/2006 0:--  to  5/11/2006  0:--   "},
    {"all-day event without DTEND or DURATION: the day itself",
     "SUMMARY:Marker\r\nDTSTART;VALUE=DATE:20060510\r\n", "Marker |    5/10/2006 0:--  to  5/11/2006  0:--   "},
    {"a date without VALUE=DATE is a date too",
     "SUMMARY:Marker\r\nDTSTART:20060228\r\n", "Marker |    2/28/2006 0:--  to  3/1/2006  0:--   "},
    {"all-day event with a DURATION of days",
     "SUMMARY:Marker\r\nDTSTART;VALUE=DATE:20060510\r\nDURATION:P2D\r\n",
     "Marker |    5/10/2006 0:--  to  5/12/2006  0:--   "},
    {"no DTEND, no DURATION: ends when it starts",
     "SUMMARY:Marker\r\nDTSTART:20060510T090000Z\r\n", "Marker |    5/10/2006 9:--  to  5/10/2006  9:--   "},
    {"DURATION in weeks, hours and minutes",
     "SUMMARY:Marker\r\nDTSTART:20060510T090000Z\r\nDURATION:P1WT1H30M\r\n",
     "Marker |    5/10/2006 9:--  to  5/17/2006  10:--   "},
    {"a day of DURATION keeps the wall time across the change to summer time",
     "SUMMARY:Marker\r\nDTSTART;TZID=Europe/Berlin:20060325T120000\r\nDURATION:P1D\r\n",
     "Marker |    3/25/2006 11:--  to  3/26/2006  10:--   "},
    {"24 hours of DURATION are 24 hours",
     "SUMMARY:Marker\r\nDTSTART;TZID=Europe/Berlin:20060325T120000\r\nDURATION:PT24H\r\n",
     "Marker |    3/25/2006 11:--  to  3/26/2006  11:--   "},
    {"a quoted TZID names the same zone",
     "SUMMARY:Marker\r\nDTSTART;TZID=\"Europe/Berlin\":20060710T090000\r\n",
     "Marker |    7/10/2006 7:--  to  7/10/2006  7:--   "},
    {"a TZID with a trailing blank names the zone without it",
     "SUMMARY:Marker\r\nDTSTART;TZID=Europe/Berlin :20060110T090000\r\n"
     "DTEND;TZID=\"Europe/Berlin \":20060710T090000\r\n",
     "Marker |    1/10/2006 8:--  to  7/10/2006  7:--   "},
    {"a zone only the file knows, its TZID written with a trailing blank in both places",
     "SUMMARY:Marker\r\nDTSTART;TZID=Custom Zone :20060110T090000\r\n",
     "Marker |    1/10/2006 6:--  to  1/10/2006  6:--   "},
    {"a zone the file defines without onsets, under a name the system knows: the system's rules",
     "SUMMARY:Marker\r\nDTSTART;TZID=Europe/Paris:20040425T100000\r\nDURATION:PT8H\r\n",
     "Marker |    4/25/2004 8:--  to  4/25/2004  16:--   "},
    {"a TZID the file does not define is the system's zone of that name",
     "SUMMARY:Marker\r\nDTSTART;TZID=America/New_York:20060710T090000\r\n"
     "DTEND;TZID=America/New_York:20060110T090000\r\n",
     "Marker |    7/10/2006 13:--  to  1/10/2006  14:--   "},
    {"the alarm's SUMMARY, DESCRIPTION and DURATION are not the event's",
     "DESCRIPTION:Marker\r\nDTSTART:20060510T090000Z\r\n"
     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nSUMMARY:Alarm text\r\nDURATION:PT5M\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
     "LOCATION:Room 1\r\n",
     " | Room 1   5/10/2006 9:--  to  5/10/2006  9:--   "},
    {"folded lines, a blank after the colon, names in lower case",
     "summary: Mar\r\n ker of\r\n\t the week \r\nlocation:Hall\r\ndtstart:20060510T090000Z\r\n",
     "Marker of the week | Hall   5/10/2006 9:--  to  5/10/2006  9:--   "},
    {"grouped properties and parameters with quoted colons",
     "ITEM1.SUMMARY;LANGUAGE=en;X-NOTE=\"a:b;c\":Marker\r\nLOCATION;ALTREP=\"http://x/y\":Hall\r\n",
     "Marker | Hall      "},
    {"escapes in the subject", "SUMMARY:Marker\\; one\\, two\\\\three\r\n", "Marker; one, two\\three |       "},
    {"the first SUMMARY and DTSTART count",
     "SUMMARY:Marker first\r\nSUMMARY:Marker second\r\nDTSTART:20060510T090000Z\r\nDTSTART:20060511T090000Z\r\n",
     "Marker first |    5/10/2006 9:--  to  5/10/2006  9:--   "},
    {"a DURATION that is no duration: as if none were given",
     "SUMMARY:Marker\r\nDTSTART:20060510T090000Z\r\nDURATION:P1X\r\n",
     "Marker |    5/10/2006 9:--  to  5/10/2006  9:--   "},
    {"a day that does not exist is no date",
     "SUMMARY:Marker\r\nDTSTART:20060230T090000Z\r\nDTEND:20060301T090000Z\r\n", "Marker |      to  3/1/2006  9:--   "},
};

class VendorEventsTest : public PimTest {};

// The two Berlin durations show why days and hours are kept apart. The start, 12:00 on 25 March at
// UTC+1, is 11:00 UTC. P1D ends at 12:00 wall time on the 26th, by then UTC+2, so 10:00 UTC; PT24H
// adds 24 real hours and ends at 11:00 UTC. The New York case runs from July back to January, and
// its range is expected as written, neither swapped nor dropped.
TEST_F(VendorEventsTest, EachShapeListsItsSubjectCategoriesAndRangeAsTheFileSaysThem) {
    // Needed for the cases that hold "Marker" only in their DESCRIPTION; with notes off, their
    // searches would list no row.
    searchOptions.apptNotes = 1;
    for (const EventCase& c : kEventCases) {
        // Each round writes to the same path, so the event of the round before has to be gone: a
        // leftover would match "marker" too and add a second row. The zones come first, ahead of
        // the event that refers to them.
        tree.file("calendar/a.ics",
                  calendar(kZones + "BEGIN:VEVENT\r\n" + c.lines + "END:VEVENT\r\n"));
        // Comparing the whole list catches a missing or doubled row as well as a wrong one. EXPECT
        // rather than ASSERT lets the remaining shapes run after a failure.
        EXPECT_EQ(appointments("marker"), (std::vector<std::string>{c.row})) << c.what;
    }
}

TEST_F(VendorEventsTest, LinesEndedWithTwoCarriageReturnsLeaveNoneInTheTexts) {
    searchOptions.apptNotes = 1;
    std::string doubled;
    // Works on the finished text, so the lines that calendar() adds around the event get the
    // doubled ending as well.
    for (char c : calendar("BEGIN:VEVENT\r\nSUMMARY:Marker\r\nLOCATION:Hall\r\nCATEGORIES:Work\r\n"
                           "DESCRIPTION:notes\r\nDTSTART:20060510T090000Z\r\nEND:VEVENT\r\n")) {
        // Adds one extra carriage return before the usual copy, which turns "\r\n" into "\r\r\n"
        // and leaves every other character single.
        if (c == '\r') doubled += '\r';
        doubled += c;
    }
    tree.file("calendar/a.ics", doubled);
    // Subject, location and category each stand at the end of a line in the file, so a carriage
    // return left on one of them would show up in this exact comparison.
    EXPECT_EQ(appointments("marker"), (std::vector<std::string>{"Marker | Hall   5/10/2006 9:--  to  5/10/2006  9:--   Work"}));
    // The word stands only in the DESCRIPTION, which the row does not show, so a count of one is
    // the sign that the notes are still read.
    EXPECT_EQ(appointments("notes").size(), 1u);
}

// The first two searches rely on apptNotes and taskNotes being off on entry, as the body does not
// clear them itself. The files stay the same throughout, so the options alone decide what is
// found.
TEST_F(VendorEventsTest, ItemsWithoutSummaryAreFoundByTheirNotesOnlyWhenNotesAreSearched) {
    tree.file("calendar/a.ics", calendar("BEGIN:VEVENT\r\nDESCRIPTION:harbour tour\r\nEND:VEVENT\r\n"));
    tree.file("tasks/a.ics", calendar("BEGIN:VTODO\r\nDESCRIPTION:harbour fees\r\nEND:VTODO\r\n"));
    EXPECT_TRUE(appointments("harbour").empty());
    EXPECT_TRUE(tasks("harbour").empty());
    searchOptions.apptNotes = 1;
    searchOptions.taskNotes = 1;
    // The match lies in the notes, yet the subject stays empty: the notes text is not moved into
    // its place.
    EXPECT_EQ(appointments("harbour"), (std::vector<std::string>{" |       "}));
    EXPECT_EQ(tasks("harbour"), (std::vector<std::string>{" | Task   "}));
}

// In the file the name is written "Meeting\, John", so the query "meeting, john" matches only once
// the escape is undone, and would fail if the name were cut at its comma. Notes are not switched
// on, so categories are searched without them.
TEST_F(VendorEventsTest, CategoriesAreSearchedAsTheyAreNamed) {
    tree.file("calendar/a.ics",
              calendar("BEGIN:VEVENT\r\nSUMMARY:Review\r\nCATEGORIES:Meeting\\, John,Work\r\nEND:VEVENT\r\n"));
    EXPECT_EQ(appointments("meeting, john").size(), 1u);
}

// Berlin's 09:00 is 8:00 UTC in January and 7:00 UTC in July, so start and due of one task need
// different offsets. A dated DUE lists as 0:00 of that very day, 4/1 for 20060401, and the
// DURATION beside it neither moves it nor supplies a start. A timed start may stand next to a
// dated due.
TEST_F(VendorEventsTest, TasksTakeStartAndDueAsWrittenInTheirZones) {
    tree.file("tasks/a.ics",
              calendar(std::string(kZones) +
                       "BEGIN:VTODO\r\nSUMMARY:Todo zoned\r\nDTSTART;TZID=Europe/Berlin:20060110T090000\r\n"
                       "DUE;TZID=Europe/Berlin:20060710T090000\r\nEND:VTODO\r\n"
                       "BEGIN:VTODO\r\nSUMMARY:Todo dated\r\nDUE;VALUE=DATE:20060401\r\n"
                       "DURATION:PT1H\r\nEND:VTODO\r\n"
                       "BEGIN:VTODO\r\nSUMMARY:Todo timed start, dated due\r\n"
                       "DTSTART;TZID=Europe/Berlin:20060110T090000\r\nDUE;VALUE=DATE:20060415\r\nEND:VTODO\r\n"));
    // The rows are expected in the order the tasks have in the file, one for each VTODO.
    EXPECT_EQ(tasks("todo"), (std::vector<std::string>{
                                 "Todo zoned | Task   1/10/2006 8:--  to  7/10/2006  7:--",
                                 "Todo dated | Task     to  4/1/2006  0:--",
                                 "Todo timed start, dated due | Task   1/10/2006 8:--  to  4/15/2006  0:--",
                             }));
}

}  // namespace
}  // namespace testing_support
