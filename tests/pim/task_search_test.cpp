/*
 * Checks the task search from calendar text to listed row. Each test writes VTODO components into
 * the tasks folder of the mounted tree, after the logon, then searches and compares the rows.
 * Options changed by one test are put back by the next SetUp.
 */
#include <gtest/gtest.h>

#include "core/search_options.h"
#include "pim/task_search.h"
#include "shell/task_rows.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

using quarrix::searchOptions;

// The given lines need their own CRLF each, since END:VTODO follows them directly; an empty string
// is fine.
std::string todo(const std::string& summary, const std::string& lines) {
    return "BEGIN:VTODO\r\nSUMMARY:" + summary + "\r\n" + lines + "END:VTODO\r\n";
}

class TaskSearchTest : public PimTest {};

TEST_F(TaskSearchTest, RowIsTaskThreeBlanksAndTheRangeWithMissingSidesEmpty) {
    tree.file("tasks/a.ics",
              calendar(todo("Pay both", "DTSTART:20060301T090000Z\r\nDUE:20060315T170000Z\r\n") +
                       todo("Pay due only", "DUE;VALUE=DATE:20060401\r\n") +
                       todo("Pay start only", "DTSTART:20060301T090000Z\r\n") +
                       todo("Pay undated", "")));
    // Only the hour is shown, with dashes for the minutes, and a due date without a time shows
    // hour 0. With both dates missing, the "to" goes too.
    EXPECT_EQ(tasks("pay"), (std::vector<std::string>{
                                "Pay both | Task   3/1/2006 9:--  to  3/15/2006  17:--",
                                "Pay due only | Task     to  4/1/2006  0:--",
                                "Pay start only | Task   3/1/2006 9:--  to  ",
                                "Pay undated | Task   ",
                            }));
    EXPECT_EQ(quarrix::taskHits[0].subject[0], 0) << "display texts are emptied once listed";
}

TEST_F(TaskSearchTest, NotesAreSearchedOnlyWhenChosenAndATaskIsListedOnce) {
    tree.file("tasks/a.ics", calendar(todo("Call plumber", "DESCRIPTION:plumber number in the drawer\r\n") +
                                      todo("Fix sink", "DESCRIPTION:ask the plumber\r\n")));
    EXPECT_EQ(tasks("plumber").size(), 1u);
    // Only the value 1 turns the notes on; 2 counts as off.
    searchOptions.taskNotes = 2;
    EXPECT_EQ(tasks("plumber").size(), 1u);
    searchOptions.taskNotes = 1;
    // "Call plumber" matches in subject and notes but adds one row, "Fix sink" the other.
    EXPECT_EQ(tasks("plumber").size(), 2u);
}

TEST_F(TaskSearchTest, CaseIsIgnoredUnlessMatchCaseAndTheRowKeepsItsCase) {
    tree.file("tasks/a.ics", calendar(todo("water the plants", "")));
    EXPECT_EQ(tasks("PLANTS"), (std::vector<std::string>{"water the plants | Task   "}));
    searchOptions.matchCase = 1;
    EXPECT_TRUE(tasks("PLANTS").empty());
}

TEST_F(TaskSearchTest, EmptyFolderAndOpeningARow) {
    EXPECT_TRUE(tasks("x").empty());
    tree.file("tasks/a.ics", calendar(todo("Renew passport", "UID:passport\r\n")));
    ASSERT_EQ(tasks("passport").size(), 1u);
    // Row 0 can still be opened after the listing, and the store reports it by its UID.
    quarrix::openTaskHit(0);
    EXPECT_EQ(displayed, (std::vector<std::string>{"task passport"}));
}

}  // namespace
}  // namespace testing_support
