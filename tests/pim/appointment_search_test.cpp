/*
 * Each test writes iCalendar files through the fixture's tree, sets fields of the global
 * searchOptions, searches with appointments() and compares the text rows that come back. The
 * options count at the time of each search, so a test can change them and search the same files
 * again. The tests hold down the date filter, the searched fields, the row layout, the conversion
 * to local time, the order of the rows and the opening of a row by its index. Expected rows are
 * spelled out blank by blank, so a change in spacing breaks them.
 */
#include <gtest/gtest.h>

#include "core/search_options.h"
#include "pim/appointment_search.h"
#include "shell/appointment_rows.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

using quarrix::DateMode;
using quarrix::searchOptions;

// The caller ends each of its lines with CRLF, because END:VEVENT is appended straight after them.
// An empty string gives an event with a subject and nothing else.
std::string event(const std::string& summary, const std::string& lines) {
    return "BEGIN:VEVENT\r\nSUMMARY:" + summary + "\r\n" + lines + "END:VEVENT\r\n";
}

class AppointmentSearchTest : public PimTest {
protected:
    // The reference day of the date filter: 10 May 2006.
    void filter(DateMode mode) {
        searchOptions.apptDateMode = mode;
        // The time of 12:30 lies between the events at 00:00:00 and 23:59:59 of that day, so a
        // filter that compared times instead of days would split them.
        searchOptions.apptDate = platform::SYSTEMTIME{2006, 5, 3, 10, 12, 30, 0, 0};
    }
};

// Before takes in the reference day itself, and After begins with the next day. Only the start
// counts: the event from 9 to 12 May is Before and not After, and the undated one passes neither.
TEST_F(AppointmentSearchTest, BeforeAndAfterJudgeTheStartDayAtAnyHour) {
    tree.file("calendar/a.ics",
              calendar(event("Day before late", "DTSTART:20060509T235959Z\r\n") +
                       event("Day early", "DTSTART:20060510T000000Z\r\n") +
                       event("Day late", "DTSTART:20060510T235959Z\r\n") +
                       event("Day after early", "DTSTART:20060511T000000Z\r\n") +
                       event("Day spanning", "DTSTART:20060509T120000Z\r\nDTEND:20060512T120000Z\r\n") +
                       event("Day undated", "")));
    // Searches anew at each call, so it sees the mode set just before it.
    auto subjects = [&] {
        std::vector<std::string> names;
        for (const std::string& row : appointments("day")) names.push_back(row.substr(0, row.find(" | ")));
        return names;
    };
    filter(DateMode::Before);
    EXPECT_EQ(subjects(), (std::vector<std::string>{"Day before late", "Day early", "Day late", "Day spanning"}));
    filter(DateMode::After);
    EXPECT_EQ(subjects(), (std::vector<std::string>{"Day after early"}));
    filter(DateMode::NoDate);
    EXPECT_EQ(subjects().size(), 6u);
    filter(DateMode::NotChosen);
    EXPECT_TRUE(subjects().empty());
    // A mode made from the bare number 7 finds nothing, like NotChosen, rather than everything,
    // like NoDate.
    filter(static_cast<DateMode>(7));
    EXPECT_TRUE(subjects().empty());
}

TEST_F(AppointmentSearchTest, SubjectLocationAndCategoriesAreSearchedNotesOnlyWhenChosen) {
    tree.file("calendar/a.ics", calendar(event("Lunch", "LOCATION:Harbour Cafe\r\n") +
                                         event("Review", "CATEGORIES:Work,Harbour\r\n") +
                                         event("Call", "DESCRIPTION:about the harbour\r\n") +
                                         event("Harbour walk", "LOCATION:Harbour\r\n")));
    auto count = [&] { return appointments("harbour").size(); };
    EXPECT_EQ(count(), 3u) << "subject, location, categories; an item matching twice is listed once";
    // Only the value 1 brings in the notes; with 2 the count stays at three.
    searchOptions.apptNotes = 2;
    EXPECT_EQ(count(), 3u);
    searchOptions.apptNotes = 1;
    EXPECT_EQ(count(), 4u);
    searchOptions.matchCase = 1;
    EXPECT_EQ(count(), 1u) << "only the notes hold it in lower case";
}

TEST_F(AppointmentSearchTest, RowShowsSubjectAndLocationRangeAndCategories) {
    tree.file("calendar/a.ics",
              calendar(event("Budget meeting", "LOCATION:Room 4\r\nCATEGORIES:Work,Finance\r\n"
                                               "DTSTART:20060307T090000Z\r\nDTEND:20060307T103000Z\r\n")));
    EXPECT_EQ(appointments("budget"),
              (std::vector<std::string>{"Budget meeting | Room 4   3/7/2006 9:--  to  3/7/2006  10:--   Work, Finance"}));
    EXPECT_EQ(quarrix::appointmentHits[0].subject[0], 0) << "display texts are emptied once listed";
}

TEST_F(AppointmentSearchTest, DatesOfEveryFormReachTheRowInLocalTime) {
    const std::string berlin =
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    // With local time at UTC, 09:00 in Berlin in July is 7:00, and 22:00 plus three hours ends at
    // 1:00 the next day. The all-day end stays 26 December as DTEND has it, and the weekly event
    // gives one row with its first occurrence, not ten.
    tree.file("calendar/a.ics",
              calendar(berlin +
                       event("Ev zoned", "DTSTART;TZID=Europe/Berlin:20060707T090000\r\n"
                                         "DTEND;TZID=Europe/Berlin:20060707T100000\r\n") +
                       event("Ev all day", "DTSTART;VALUE=DATE:20061224\r\nDTEND;VALUE=DATE:20061226\r\n") +
                       event("Ev duration", "DTSTART:20060101T220000Z\r\nDURATION:PT3H\r\n") +
                       event("Ev weekly", "DTSTART:20060102T080000Z\r\nDTEND:20060102T083000Z\r\n"
                                          "RRULE:FREQ=WEEKLY;COUNT=10\r\n") +
                       event("Ev floating", "DTSTART:20060505T140000\r\nDTEND:20060505T150000\r\n")));
    EXPECT_EQ(appointments("ev "), (std::vector<std::string>{
                                       "Ev zoned |    7/7/2006 7:--  to  7/7/2006  8:--   ",
                                       "Ev all day |    12/24/2006 0:--  to  12/26/2006  0:--   ",
                                       "Ev duration |    1/1/2006 22:--  to  1/2/2006  1:--   ",
                                       "Ev weekly |    1/2/2006 8:--  to  1/2/2006  8:--   ",
                                       "Ev floating |    5/5/2006 14:--  to  5/5/2006  15:--   ",
                                   }));
}

TEST_F(AppointmentSearchTest, DatesFollowTheSystemTimeZoneFloatingAndAllDayKeepTheirWallTime) {
    // The destructor puts UTC back even when an exception or a fatal assertion leaves the test
    // early, so the zone does not leak into later tests.
    struct ZoneSet {
        explicit ZoneSet(const char* zone) { setenv("TZ", zone, 1); }
        ~ZoneSet() { setenv("TZ", "UTC", 1); }
    } newYork("America/New_York");
    tree.file("calendar/a.ics",
              calendar(event("Tz summer", "DTSTART:20060707T020000Z\r\nDTEND:20060707T100000Z\r\n") +
                       event("Tz winter", "DTSTART:20060101T220000Z\r\n") +
                       event("Tz floating", "DTSTART:20060505T140000\r\n") +
                       event("Tz all day", "DTSTART;VALUE=DATE:20061224\r\n")));
    // New York is four hours behind UTC in July and five in January, so 02:00 UTC on 7 July falls
    // on the 6th at 22:00. Without a DTEND, a timed event ends at its start and an all-day event
    // at the next midnight.
    EXPECT_EQ(appointments("tz "), (std::vector<std::string>{
                                       "Tz summer |    7/6/2006 22:--  to  7/7/2006  6:--   ",
                                       "Tz winter |    1/1/2006 17:--  to  1/1/2006  17:--   ",
                                       "Tz floating |    5/5/2006 14:--  to  5/5/2006  14:--   ",
                                       "Tz all day |    12/24/2006 0:--  to  12/25/2006  0:--   ",
                                   }));
}

TEST_F(AppointmentSearchTest, EventsComeInFileOrderFilesByName) {
    std::string many;
    for (char c = 'a'; c <= 'l'; ++c) many += event(std::string("Ord ") + c, "UID:ord-" + std::string(1, c) + "\r\n");
    // The file whose name sorts second is written first, so the order of creation cannot pass for
    // the order of names.
    tree.file("calendar/2.ics", calendar(many));
    tree.file("calendar/1.ics", calendar(event("Ord first", "")));
    std::vector<std::string> expected{"Ord first |       "};
    for (char c = 'a'; c <= 'l'; ++c) expected.push_back(std::string("Ord ") + c + " |       ");
    EXPECT_EQ(appointments("ord"), expected);
}

TEST_F(AppointmentSearchTest, OpeningARowDisplaysTheVeryAppointment) {
    tree.file("calendar/a.ics", calendar(event("Dentist", "UID:dentist@example.org\r\n") + event("Dentist again", "")));
    ASSERT_EQ(appointments("dentist").size(), 2u);
    // Opened in reverse, so the index must pick the appointment and not the order of calls. The
    // event without a UID is named by its file and its place there: a.ics#2 is the second event.
    quarrix::openAppointmentHit(1);
    quarrix::openAppointmentHit(0);
    EXPECT_EQ(displayed, (std::vector<std::string>{"appointment a.ics#2", "appointment dentist@example.org"}));
}

}  // namespace
}  // namespace testing_support
