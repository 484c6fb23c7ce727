// Address books and calendars of Thunderbird and Evolution on a device, as the host shows
// them: `--check` names each with the program that keeps it and its count, and each file it
// cannot read with a reason; a search lists their contacts and a tap opens the one listed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/sqlite_books.h"

namespace testing_support {
namespace {

// The caller ends each of its lines with a carriage return and line feed; otherwise END:VCARD
// would run into the last one.
std::string vcard4(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + lines + "END:VCARD\r\n"; }

// The part of a check's report from one kind's line up to the next kind's.
std::string section(const std::string& report, const std::string& from, const std::string& to) {
    const std::size_t start = report.find(from);
    const std::size_t end = report.find(to, start == std::string::npos ? 0 : start);
    // A missing heading returns the whole report behind a marker, so the failed comparison prints
    // what the host really wrote. The end is searched for from the start's position, so an earlier
    // occurrence of it cannot match.
    if (start == std::string::npos || end == std::string::npos) return "(not found in)\n" + report;
    return report.substr(start, end - start);
}

void evolutionBook(const std::string& path) {
    TestDatabase book(path);
    createEvolutionBook(book);
    // Both cards share the family name Lake, so one search finds both, and only Ann has a
    // telephone number. The row ids "e-1" and "e-2" differ from the cards' UIDs, which lets the
    // search test tell which of them is shown.
    addEvolutionContact(book, "e-1", vcard4("UID:evo-ann\r\nFN:Ann Lake\r\nN:Lake;Ann;;;\r\nTEL;TYPE=work:555 0100\r\n"));
    addEvolutionContact(book, "e-2", vcard4("UID:evo-cy\r\nFN:Cy Lake\r\nN:Lake;Cy;;;\r\n"));
}

TEST(DatabaseBooksHostTest, CheckNamesEachBookWithItsProgramAndEachFileItPassesOver) {
    FixtureTree tree;
    tree.file("contacts/people.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:v1\r\nN:Vale;Ivy;;;\r\nEND:VCARD\r\n");
    {
        TestDatabase book(tree.hostPath("contacts/thunderbird/abook.sqlite"));
        createThunderbirdBook(book);
        addThunderbirdCard(book, "c-1", {{"_vCard", vcard4("UID:tb-1\r\nFN:Tom Berg\r\nN:Berg;Tom;;;\r\n")}});
        // This card is stored as separate properties with no vCard, and must still be counted.
        addThunderbirdCard(book, "c-2", {{"FirstName", "Una"}, {"LastName", "Berg"}});
        TestDatabase places(tree.hostPath("contacts/thunderbird/places.sqlite"));
        // A valid SQLite database without an address book's tables, so it is passed over for
        // another reason than the plain text in notes.db.
        places.exec("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
    }
    evolutionBook(tree.hostPath("contacts/evolution/contacts.db"));
    tree.file("contacts/notes.db", "my notes\n");
    {
        TestDatabase calendar(tree.hostPath("calendar/calendar-data/local.sqlite"));
        createThunderbirdCalendar(calendar);
        addThunderbirdEvent(calendar, {.id = "ev-1", .title = "Dentist", .first = utcMicroseconds(2025, 5, 10, 9, 0),
                                       .firstZone = "UTC"});
        // Kept in the same file as the event, yet the calendar line below must still count one
        // event.
        addThunderbirdTodo(calendar, {.id = "td-1", .title = "Pay the dentist"});
    }
    const HostRun run = runHost({"--device", tree.root(), "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    const std::string& root = tree.root();
    // The five files include the two passed over: people.vcf, the two books, notes.db and
    // places.sqlite. The five contacts are one from the vCard file and two from each book. Passing
    // files over does not by itself make the check fail, as the exit status of 0 above shows.
    EXPECT_EQ(section(run.out, "contacts: ", "tasks: "),
              "contacts: " + root + "/contacts\n"
              "  5 files, 5 contacts\n"
              "  Evolution: evolution/contacts.db, 2 contacts\n"
              "  Thunderbird: thunderbird/abook.sqlite, 2 contacts\n"
              "  passed over: notes.db (not an SQLite database)\n"
              "  passed over: thunderbird/places.sqlite (not an address book this program knows (neither "
              "Thunderbird's nor Evolution's))\n"
              "calendar: " + root + "/calendar\n"
              "  1 file, 1 event\n"
              "  Thunderbird: calendar-data/local.sqlite, 1 event\n");
}

TEST(DatabaseBooksHostTest, AnEvolutionBookAloneIsFoundAndALockedOneIsNamedAsLocked) {
    FixtureTree tree;
    evolutionBook(tree.hostPath("contacts/contacts.db"));
    HostRun run = runHost({"--contacts", tree.hostPath("contacts/contacts.db"), "--check"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(section(run.out, "contacts: ", "calendar: "), "contacts: " + tree.hostPath("contacts/contacts.db") +
                                                                "\n"
                                                                "  1 file, 2 contacts\n"
                                                                "  Evolution: contacts.db, 2 contacts\n");

    // The transaction is left open and this object lives until the test ends, so the lock is still
    // held while the host runs.
    TestDatabase evolution(tree.hostPath("contacts/contacts.db"));
    evolution.exec("BEGIN EXCLUSIVE");
    run = runHost({"--contacts", tree.hostPath("contacts"), "--check"});
    // With its one file locked the check has no contacts at all and exits with 1, although the
    // file is still counted.
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    EXPECT_EQ(section(run.out, "contacts: ", "calendar: "),
              "contacts: " + tree.hostPath("contacts") +
                  "\n"
                  "  1 file, 0 contacts\n"
                  "  passed over: contacts.db (locked by the program that writes it: try again when it has saved, "
                  "or close it)\n");
}

TEST(DatabaseBooksHostTest, ASearchListsABooksContactsAndATapOpensTheOneListed) {
    FixtureTree tree;
    evolutionBook(tree.hostPath("contacts/evolution/contacts.db"));
    {
        TestDatabase book(tree.hostPath("contacts/abook.sqlite"));
        createThunderbirdBook(book);
        addThunderbirdCard(book, "c-1", {{"FirstName", "Una"}, {"LastName", "Lake"}, {"WorkPhone", "555 0199"}});
    }
    // The "-" makes the host read its script from standard input, which is the second argument
    // here.
    const HostRun run = runHost({"--contacts", tree.hostPath("contacts"), "--script", "-"},
                                "select 1062 4\ntype 1041 lake\ncommand 40013\nrows 1051\ntap-row 1051 1\n"
                                "tap-row 1051 2\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Rows count from 0, so the taps on 1 and 2 open Ann and Cy, not Una. The contact is shown by
    // the UID inside its vCard, not by its row id in the database. Cy has no number, but the row
    // keeps its tab and padding. Una's name and number come from separate properties and are
    // listed in the same form.
    EXPECT_EQ(run.out,
              "0\tLake,Una\t      555 0199\n"
              "1\tLake,Ann\t      555 0100\n"
              "2\tLake,Cy\t      \n"
              "display contact \"evo-ann\"\n"
              "display contact \"evo-cy\"\n");
}

}  // namespace
}  // namespace testing_support
