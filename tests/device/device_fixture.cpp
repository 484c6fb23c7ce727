/*
 * Builds one directory tree of small files, contacts, calendar, tasks and mail, and hands out the
 * path of its root. The first call to fixtureDevice runs build, which writes the file folders
 * itself and then passes the same tree to addPersonalItems and addMail. Later calls return the
 * same path without building again. Callers share that one tree, so a change one test makes in it
 * would be seen by the tests that run after it.
 */
#include "tests/device/device_fixture.h"

#include <memory>

#include "tests/device/device_fixture_parts.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {

namespace {

constexpr time_t kJanuary5th2006At1407 = 1136470020;   // 2006-01-05 14:07:00 UTC
constexpr time_t kOctober13th2006At0305 = 1160708709;  // 2006-10-13 03:05:09 UTC
constexpr time_t kDecember31st2007At2359 = 1199145540; // 2007-12-31 23:59:00 UTC

std::unique_ptr<testing_support::FixtureTree> build() {
    auto tree = std::make_unique<testing_support::FixtureTree>();
    tree->file("files/My Documents/Report.doc", std::string(2048, 'r'), kJanuary5th2006At1407);
    tree->file("files/My Documents/Budget report.xls", std::string(300, 'b'), kOctober13th2006At0305);
    tree->file("files/My Documents/abcdefghijklmnopqrstuvwxyz012.doc", "alphabet", kDecember31st2007At2359);
    tree->file("files/My Documents/Sales report.ppt", "slides", kOctober13th2006At0305);
    tree->file("files/Windows/report.htm", "<p>report</p>", kOctober13th2006At0305);
    tree->file("files/Program Files/Quarrix/Quarrix.exe", "", kOctober13th2006At0305);
    // Found by "Lisbon" and "harbour" in "All Items": by name whatever the kind, or by a help
    // page's content.
    tree->file("files/My Documents/Lisbon trip.txt", "itinerary", kJanuary5th2006At1407);
    tree->file("files/My Documents/Lisbon.pwi", "note", kOctober13th2006At0305);
    tree->file("files/My Documents/Harbour walk.pwi", "note", kJanuary5th2006At1407);
    tree->file("files/Windows/Help/travel.htm", "<p>Flights to Lisbon leave daily.</p>", kDecember31st2007At2359);
    tree->file("files/Windows/Help/ferry.htm", "<p>The ferry leaves the harbour at noon.</p>", kOctober13th2006At0305);
    // The typed file type: "tide" finds one file per kind of ending.
    tree->file("files/Temp/tide table.abcdefgh", "", kOctober13th2006At0305);
    // Same base name with an ending of ten letters against eight above, so a query on "tide" meets
    // a long ending as well as short ones.
    tree->file("files/Temp/tide table.abcdefghij", "", kOctober13th2006At0305);
    tree->file("files/Temp/tide table.xls", "", kOctober13th2006At0305);
    addPersonalItems(*tree);
    addMail(*tree);
    return tree;
}

}  // namespace

// The local static is initialised once, even when threads race for it, and keeps the tree alive
// until exit, so the returned reference outlives each test.
const std::string& fixtureDevice() {
    static const std::unique_ptr<testing_support::FixtureTree> tree = build();
    return tree->root();
}

}  // namespace testing_support
