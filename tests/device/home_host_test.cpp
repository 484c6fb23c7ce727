// `quarrix --home DIR`: the device assembled from a home as the person's programs keep it,
// what a start that finds nothing says, and the desktop entry that starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/guarded_host.h"

namespace testing_support {
namespace {

// The given name is fixed to Ann, so callers vary just the family name. N holds the family name
// first and FN the given name first; the expected rows show the N order, as in "Ferrier,Ann".
std::string vcard(const std::string& uid, const std::string& family) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + family + ";Ann;;;\r\nFN:Ann " + family +
           "\r\nEND:VCARD\r\n";
}

// Each call yields a complete block of script lines: choose the type, type the query, send the
// command, print the rows. Blocks end in a newline, so joining two of them runs two searches in
// one host process.
std::string search(int type, const std::string& query) {
    return "select 1062 " + std::to_string(type) + "\ntype 1041 " + query + "\ncommand 40013\nrows 1051\n";
}

// Values for the type argument of search, which go into the script's "select 1062" line.
constexpr int kFileName = 1;
constexpr int kContact = 4;
constexpr int kEmail = 6;

TEST(HomeHostTest, AnEmptyHomeSaysWhereItLookedInABoxAndStillOpensTheWindow) {
    FixtureTree tree;
    // A hidden entry is present, so the home is not literally empty, yet the start must still
    // report that it found nothing.
    tree.file(".cache/state", "a program's, not the person's");
    // The first dump shows the message box, command 1 is its OK button, and the second dump shows
    // what is on screen once the box is gone.
    const HostRun run = runHost({"--home", tree.root(), "--script", "-"}, "dump\ncommand 1\ndump\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The two sentences are built once because the same words must appear on standard error and in
    // the box. Standard error parts them with one line break; the box has a blank line between
    // them, which the dump prints as the escaped text \n\n.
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

// Three file names contain "ferry", but two lie under hidden folders and must stay out of the
// results. The contact is also under a hidden folder and must still be found, because contacts are
// looked for in their own places and not through the file walk.
TEST(HomeHostTest, TheFilesAreTheHomeWithoutItsHiddenEntriesAndTheBooksItsProgramsKeep) {
    FixtureTree tree;
    // The fixed time and the one-byte content make the expected row exact: 1136470020 is 14:07 UTC
    // on 5 January 2006, printed as 14:7 without a leading zero.
    tree.file("Documents/Ferry times.doc", "x", 1136470020);
    tree.file(".cache/Ferry cache.doc", "x");
    tree.file(".local/share/Trash/files/Ferry old.doc", "x");
    tree.file(".contacts/family/ann.vcf", vcard("c1", "Ferrier"));
    const HostRun run = runHost({"--home", tree.root(), "--script", "-"},
                                search(kFileName, "ferry") + search(kContact, "ferrier"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each search numbers its rows from 0, so both lines begin with 0. The script output doubles
    // backslashes, and the C++ literal doubles them again: four here stand for one in the date.
    EXPECT_EQ(run.out, "0\tFerry times.doc\tWord   1\\\\5\\\\2006   14:7   1 byte\n"
                       "0\tFerrier,Ann\t      \n");
}

// Both names match "ferr", so a single row for Ferrante proves that the option's folder takes the
// place of the home's contacts and is not added to them.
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
    // Two shapes of the same failure: "contacts" is itself unreadable, while "books" can be read
    // but its "family" subfolder cannot.
    FixtureTree tree;
    tree.file("contacts/ann.vcf", vcard("c1", "Ferrier"));
    tree.file("books/family/bea.vcf", vcard("c2", "Ferrante"));
    ASSERT_EQ(chmod(tree.hostPath("contacts").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.hostPath("books/family").c_str(), 0), 0);
    GuardOptions options;
    // Permission bits do not stop a privileged user, so without this a run as root would read the
    // folders and the expected messages would not appear.
    options.withoutPrivileges = true;
    const GuardedRun check = runGuardedHost({"--contacts", tree.hostPath("contacts"), "--check"}, options);
    // An unreadable folder yields no contacts, and no other kind is given, so the check finds
    // nothing and exits with 1.
    EXPECT_EQ(check.exitStatus, 1);
    // The expected text runs on to the calendar heading, so an extra line in the contacts section
    // would fail the match.
    EXPECT_NE(check.out.find("\ncontacts: " + tree.hostPath("contacts") +
                             " (cannot be read: Permission denied: empty)\n  0 files, 0 contacts\ncalendar: "),
              std::string::npos)
        << check.out;
    const GuardedRun nested = runGuardedHost({"--contacts", tree.hostPath("books"), "--check"}, options);
    EXPECT_NE(nested.out.find("\n  passed over: family/ (cannot be read: Permission denied)\n"), std::string::npos)
        << nested.out;

    // The same search twice in one process: the exact comparison of standard error below fails if
    // the second search repeats the message.
    options.input = search(kContact, "ferr") + search(kContact, "ferr");
    for (const char* folder : {"contacts", "books"}) {
        const GuardedRun run = runGuardedHost({"--contacts", tree.hostPath(folder), "--script", "-"}, options);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The message must name the folder that failed, which for "books" is the subfolder and not
        // the path given on the command line.
        const std::string unreadable = std::string(folder) == "books" ? "books/family" : folder;
        EXPECT_EQ(run.err, "quarrix: cannot read " + tree.hostPath(unreadable) + ": Permission denied\n");
    }
}

// Thunderbird's Local Folders (mbox files beside their .msf indexes) and ~/Maildir are both
// the device's mail: a search finds a message of each, and the check names each store under
// the program that keeps it before telling what it holds.
TEST(HomeHostTest, EveryMailProgramsStoreIsSearchedAndTheCheckNamesEachByItsProgram) {
    FixtureTree tree;
    // IsRelative=1 makes Path relative to the folder of profiles.ini, so the profile is
    // .thunderbird/abcd.default.
    tree.file(".thunderbird/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=abcd.default\n");
    tree.file(".thunderbird/abcd.default/prefs.js", "");
    // The first line, "From " without a colon, is the mbox separator that starts a message; the
    // "From:" header comes after it.
    tree.file(".thunderbird/abcd.default/Mail/Local Folders/Inbox",
              "From - Mon Jan  1 00:00:00 2024\nFrom: ann@example.com\nSubject: Ferry from the mbox\n"
              "Date: Mon, 1 Jan 2024 10:00:00 +0000\n\nSee you.\n\n");
    tree.file(".thunderbird/abcd.default/Mail/Local Folders/Inbox.msf", "// an index, not mail");
    tree.file("Maildir/cur/1.host:2,S", "From: bea@example.com\nSubject: Ferry from the Maildir\n"
                                        "Date: Tue, 2 Jan 2024 10:00:00 +0000\n\nSee you too.\n");
    // The dot file makes the "new" folder exist without adding to the file count. Maildir, cur and
    // new are the 3 subfolders expected below.
    tree.file("Maildir/new/.keep", "");
    // The query matches both subjects, and the assertions look for each separately, so the order
    // of the two stores in the results is left open.
    const HostRun run = runHost({"--home", tree.root(), "--script", "-"}, search(kEmail, "ferry from"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Ferry from the mbox"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Ferry from the Maildir"), std::string::npos) << run.out;

    const HostRun check = runHost({"--home", tree.root(), "--check"}, "");
    EXPECT_EQ(check.exitStatus, 0) << check.err;
    EXPECT_TRUE(check.out.starts_with("home: " + tree.root() + "\nfound:\n"
                                      "  Thunderbird, profile abcd.default: mail Local Folders (Thunderbird, 1 message)\n"
                                      "  home folders: mail ~/Maildir (Maildir, 1 message)\n"))
        << check.out;
    EXPECT_NE(check.out.find("\nmail: " + tree.root() + "/.thunderbird/abcd.default/Mail/Local Folders\n"
                             "  store \"Local Folders\" (Thunderbird)\n    Inbox: Local Folders/Inbox, 1 message\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("Inbox.msf (Thunderbird's index of Inbox, not mail)"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\nmail: " + tree.root() + "/Maildir\n  store \"Maildir\" (Maildir)\n"), std::string::npos)
        << check.out;
    // The files are the home without its hidden entries: the Maildir's message is the one file.
    EXPECT_NE(check.out.find("\nfiles: " + tree.root() + "\n  1 file, 3 subfolders (hidden files and folders left out)\n"),
              std::string::npos)
        << check.out;
    // The total sums over the stores: one message from the mbox and one from the Maildir.
    EXPECT_NE(check.out.find("  2 messages in the five folders of every store\n"), std::string::npos) << check.out;
}

// Every entry below the folder, with its kind, size and last change, links not followed.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> entries;
    // The iterator does not descend through links to folders by default, so a link appears as one
    // entry. The starting folder itself is not among the entries.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        // An entry that can no longer be examined is left out of the list and does not fail the
        // call.
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        // Making or removing an entry changes its folder's modification time, and the nanoseconds
        // catch a rewrite within the same second that keeps the size. Access times are left out
        // because plain reading may change them.
        entries.push_back(entry.path().string() + " " + std::to_string(info.st_mode) + " " + std::to_string(info.st_size) +
                          " " + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    }
    // Directory iteration has no promised order, so two snapshots can be compared only after
    // sorting.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A store that mbsync names inside ~/Mail is read once, within the folder of stores; a folder
// a configuration names that is not there is told, and the check still passes. The home is
// only read: nothing in it is made, changed or removed.
TEST(HomeHostTest, TheCheckReadsEachStoreOnceTellsAMissingConfiguredFolderAndWritesNothing) {
    FixtureTree tree;
    // This store lies inside ~/Mail, so it can be reached through the configuration and through
    // the home folder; the test needs both routes to meet in one store.
    tree.file(".mbsyncrc", "MaildirStore work\nPath ~/Mail/work/\nInbox ~/Mail/work/INBOX\nSubFolders Verbatim\n");
    tree.file(".config/khard/khard.conf", "[addressbooks]\n[[gone]]\npath = ~/books/gone\n");
    tree.file("Mail/work/INBOX/cur/1.host:2,S", "From: ann@example.com\nSubject: Ferry at noon\n"
                                                 "Date: Mon, 1 Jan 2024 10:00:00 +0000\n\nSee you.\n");
    tree.folder("Mail/work/INBOX/new");
    // Taken after the last fixture entry is written, so a later difference comes from the host
    // runs.
    const std::vector<std::string> before = entriesOf(tree.root());

    const HostRun check = runHost({"--home", tree.root(), "--check"}, "");
    EXPECT_EQ(check.exitStatus, 0) << check.err;
    // One line under "found:" carries both routes, with mbsync added as a note. A second line for
    // the same store would break this prefix, since "looked at, nothing found:" must follow
    // directly.
    EXPECT_TRUE(check.out.starts_with("home: " + tree.root() + "\nfound:\n"
                                      "  home folders: mail ~/Mail (one Maildir per folder, 1 message) [also named by mbsync]\n"
                                      "looked at, nothing found:\n"))
        << check.out;
    EXPECT_NE(check.out.find("\n  khard: ~/books/gone (no such folder (named in ~/.config/khard/khard.conf))\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("\n  1 message in the five folders of every store\n"), std::string::npos) << check.out;

    const HostRun run = runHost({"--home", tree.root(), "--script", "-"}, search(kEmail, "ferry at"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Counts the occurrences of the subject instead of checking for one, because a store read
    // twice would also contain it. Each search resumes one character past the last match.
    std::size_t rows = 0;
    for (std::size_t at = run.out.find("Ferry at noon"); at != std::string::npos; at = run.out.find("Ferry at noon", at + 1))
        ++rows;
    EXPECT_EQ(rows, 1u) << run.out;

    // Compared after both the check and the search, so the rule of writing nothing covers both
    // ways of running.
    EXPECT_EQ(entriesOf(tree.root()), before);
}

// The same for mail: a Maildir folder or an mbox file that cannot be read is named, never a
// silent "0 messages".
TEST(HomeHostTest, AMailFolderThatCannotBeReadIsNamedWithItsReason) {
    FixtureTree tree;
    tree.file("mail/Work/cur/1.host:2,S", "From: ann@example.com\nSubject: Ferry times\n\nSee you.\n");
    // Gives Work a readable "new" beside the unreadable "cur", so the failure concerns one part of
    // the Maildir.
    tree.file("mail/Work/new/.keep", "");
    tree.file("mail/Box/Inbox", "From - Mon Jan  1 00:00:00 2024\nFrom: bea@example.com\nSubject: Ferry fares\n\nHi.\n");
    // The two failures differ in kind: here a folder that cannot be listed, below a single mbox
    // file that cannot be opened.
    ASSERT_EQ(chmod(tree.hostPath("mail/Work/cur").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.hostPath("mail/Box/Inbox").c_str(), 0), 0);
    GuardOptions options;
    options.withoutPrivileges = true;
    const GuardedRun check = runGuardedHost({"--mail", tree.hostPath("mail"), "--check"}, options);
    // The count of 0 must be followed directly by the reason, so the reader can tell an unreadable
    // Inbox from an empty one.
    EXPECT_NE(check.out.find("    Inbox: Box/Inbox, 0 messages\n    passed over: Box/Inbox (cannot be read: Permission denied)\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("    Inbox: Work/, 0 messages\n    passed over: Work/cur/ (cannot be read: Permission denied)\n"), std::string::npos) << check.out;

    options.input = search(kEmail, "ferry") + search(kEmail, "ferry");
    const GuardedRun run = runGuardedHost({"--mail", tree.hostPath("mail"), "--script", "-"}, options);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Once each, though two searches met them.
    EXPECT_EQ(run.err, "quarrix: cannot read " + tree.hostPath("mail/Box/Inbox") + ": Permission denied\n"
                       "quarrix: cannot read " + tree.hostPath("mail/Work/cur") + ": Permission denied\n");
}

TEST(HomeHostTest, TheDesktopEntryStartsTheHomeDevice) {
    // The path starts from the source folder set by the build, so the test does not depend on the
    // directory it is run from.
    const std::string entry = readFile(std::string(QUARRIX_SOURCE_DIR) + "/packaging/quarrix.desktop");
    // Stops here when nothing was read, which separates an absent or empty file from one with the
    // wrong command.
    ASSERT_NE(entry, "");
    // The line breaks on both sides demand the whole line, so a command with further arguments
    // would not match.
    EXPECT_NE(entry.find("\nExec=quarrix --home\n"), std::string::npos) << entry;
}

}  // namespace
}  // namespace testing_support
