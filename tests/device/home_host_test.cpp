// `quarrix --home DIR`: the device assembled from a home as the person's programs keep it,
// what a start that finds nothing says, and the desktop entry that starts it.
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/guarded_host.h"

namespace testing_support {
namespace {

std::string vcard(const std::string& uid, const std::string& family) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + family + ";Ann;;;\r\nFN:Ann " + family +
           "\r\nEND:VCARD\r\n";
}

std::string search(int type, const std::string& query) {
    return "select 1062 " + std::to_string(type) + "\ntype 1041 " + query + "\ncommand 40013\nrows 1051\n";
}

constexpr int kFileName = 1;
constexpr int kContact = 4;

TEST(HomeHostTest, AnEmptyHomeSaysWhereItLookedInABoxAndStillOpensTheWindow) {
    FixtureTree tree;
    tree.file(".cache/state", "a program's, not the person's");
    const HostRun run = runHost({"--home", tree.root(), "--script", "-"}, "dump\ncommand 1\ndump\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string looked =
        "Quarrix found none of your data in " + tree.root() +
        ": no file or folder but hidden ones, and no contacts, calendars, tasks or mail where vdirsyncer, khard, khal, "
        "todoman, mbsync, offlineimap, notmuch, Thunderbird, Evolution and KMail keep them, nor in ~/.contacts, "
        "~/.calendars, ~/Maildir, ~/Mail or ~/.mail.";
    const std::string naming = "Name your folders with --files, --contacts, --calendar, --tasks and --mail; "
                               "'quarrix --home --check' lists every place looked at.";
    EXPECT_EQ(run.err, "quarrix: " + looked + "\n" + naming + "\n");
    const std::string box = "dialog 0 \"Quarrix\" 240x294\ncontrol 100 static \"" + looked + "\\n\\n" + naming +
                            "\" 7,7,226,263\n";
    EXPECT_TRUE(run.out.starts_with(box)) << run.out;
    // OK closes the box; the program's window is underneath.
    EXPECT_TRUE(run.out.substr(box.size()).starts_with("dialog 108 ")) << run.out;
}

TEST(HomeHostTest, TheFilesAreTheHomeWithoutItsHiddenEntriesAndTheBooksItsProgramsKeep) {
    FixtureTree tree;
    tree.file("Documents/Ferry times.doc", "x", 1136470020);
    tree.file(".cache/Ferry cache.doc", "x");
    tree.file(".local/share/Trash/files/Ferry old.doc", "x");
    tree.file(".contacts/family/ann.vcf", vcard("c1", "Ferrier"));
    const HostRun run = runHost({"--home", tree.root(), "--script", "-"},
                                search(kFileName, "ferry") + search(kContact, "ferrier"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "0\tFerry times.doc\tWord   1\\\\5\\\\2006   14:7   1 byte\n"
                       "0\tFerrier,Ann\t      \n");
}

TEST(HomeHostTest, AKindGivenByItsOwnOptionReplacesWhatTheHomeHolds) {
    FixtureTree tree;
    tree.file("home/.contacts/ann.vcf", vcard("c1", "Ferrier"));
    tree.file("other/bob.vcf", vcard("c2", "Ferrante"));
    const HostRun run = runHost({"--home", tree.hostPath("home"), "--contacts", tree.hostPath("other"), "--script", "-"},
                                search(kContact, "ferr"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "0\tFerrante,Ann\t      \n");
}

// A folder of contacts that cannot be read is named with its reason, never read as an empty
// one: on its check line, and on standard error once when a search meets it.
TEST(HomeHostTest, AContactsFolderThatCannotBeReadIsNamedWithItsReason) {
    FixtureTree tree;
    tree.file("contacts/ann.vcf", vcard("c1", "Ferrier"));
    tree.file("books/family/bea.vcf", vcard("c2", "Ferrante"));
    ASSERT_EQ(chmod(tree.hostPath("contacts").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.hostPath("books/family").c_str(), 0), 0);
    GuardOptions options;
    options.withoutPrivileges = true;
    const GuardedRun check = runGuardedHost({"--contacts", tree.hostPath("contacts"), "--check"}, options);
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_NE(check.out.find("\ncontacts: " + tree.hostPath("contacts") +
                             " (cannot be read: Permission denied: empty)\n  0 files, 0 contacts\ncalendar: "),
              std::string::npos)
        << check.out;
    const GuardedRun nested = runGuardedHost({"--contacts", tree.hostPath("books"), "--check"}, options);
    EXPECT_NE(nested.out.find("\n  passed over: family/ (cannot be read: Permission denied)\n"), std::string::npos)
        << nested.out;

    options.input = search(kContact, "ferr") + search(kContact, "ferr");
    for (const char* folder : {"contacts", "books"}) {
        const GuardedRun run = runGuardedHost({"--contacts", tree.hostPath(folder), "--script", "-"}, options);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const std::string unreadable = std::string(folder) == "books" ? "books/family" : folder;
        EXPECT_EQ(run.err, "quarrix: cannot read " + tree.hostPath(unreadable) + ": Permission denied\n");
    }
}

TEST(HomeHostTest, TheDesktopEntryStartsTheHomeDevice) {
    const std::string entry = readFile(std::string(QUARRIX_SOURCE_DIR) + "/packaging/quarrix.desktop");
    ASSERT_NE(entry, "");
    EXPECT_NE(entry.find("\nExec=quarrix --home\n"), std::string::npos) << entry;
}

}  // namespace
}  // namespace testing_support
