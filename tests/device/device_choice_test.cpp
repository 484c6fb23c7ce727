// Which device the host mounts, what it says about it on standard error, and what
// `--check` prints: someone pointing the program at their own folders must see their own data
// and nothing else, and be told when the folder they gave holds nothing the program reads.
#include <gtest/gtest.h>

#include <string>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

using testing_support::FixtureTree;

// An "All Items" search for "e": it lists files, tasks, appointments, contacts and messages
// of whatever the device holds (the bundled sample holds plenty of each).
constexpr const char* kAllItemsForE = "select 1062 0\ntype 1041 e\ncommand 40013\nrows 1051\n";

std::string vcard(const std::string& uid, const std::string& name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + name + ";;;;\r\nFN:" + name + "\r\nEND:VCARD\r\n";
}

std::string calendar(const std::string& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fixture//EN\r\n" + components + "END:VCALENDAR\r\n";
}

const std::string kEvent = "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20060510T100000Z\r\nSUMMARY:Ferry\r\nEND:VEVENT\r\n";
const std::string kTodo = "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Tickets\r\nEND:VTODO\r\n";
const std::string kMessage = "From: a@example.com\r\nSubject: Ferry\r\n\r\nBody\r\n";

TEST(DeviceChoiceTest, FolderOptionsAloneAreTheWholeDevice) {
    FixtureTree tree;
    tree.file("files/Docs/Ferry times.txt", "x");
    tree.file("files/Ferry.doc", "x");
    const HostRun run = runHost({"--files", tree.hostPath("files"), "--script", "-"}, kAllItemsForE);
    EXPECT_EQ(run.exitStatus, 0);
    // The two files and nothing of the sample's tasks, appointments, contacts or mail.
    EXPECT_EQ(run.out, "0\tFerry times.txt\t\\\\Docs\\\\Ferry times.txt\n1\tFerry.doc\t\\\\Ferry.doc\n");
    EXPECT_EQ(run.err, "");
}

TEST(DeviceChoiceTest, TheSampleIsShownOnlyWithoutAnyDataOptionAndSaysSo) {
    const HostRun sample = runHost({"--script", "-"}, kAllItemsForE);
    EXPECT_EQ(sample.exitStatus, 0);
    EXPECT_NE(sample.out, "");  // the sample holds something for "e"
    EXPECT_TRUE(sample.err.starts_with("quarrix: showing the bundled sample device in ")) << sample.err;
    EXPECT_NE(sample.err.find("samples/device"), std::string::npos) << sample.err;

    FixtureTree tree;
    tree.folder("files");
    const HostRun own = runHost({"--device", tree.root(), "--script", "-"}, kAllItemsForE);
    EXPECT_EQ(own.exitStatus, 0);
    EXPECT_EQ(own.out, "");
    EXPECT_EQ(own.err, "");
}

TEST(DeviceChoiceTest, AFolderWithNoneOfTheSubfoldersIsWarnedAboutAndStillRuns) {
    FixtureTree tree;
    tree.file("Report.doc", "a documents folder given as the device");
    const HostRun run = runHost({"--device", tree.root(), "--script", "-"}, kAllItemsForE);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("quarrix: warning: the device folder '" + tree.root() + "' holds none of")) << run.err;
    for (const char* named : {"files/", "contacts/", "calendar/", "tasks/", "mail/", "--files", "--check"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named;

    // Every subfolder given by its own option: the device folder is not read, nothing to warn of.
    const HostRun overridden = runHost({"--device", tree.root(), "--files", tree.root(), "--contacts", tree.root(),
                                        "--calendar", tree.root(), "--tasks", tree.root(), "--mail", tree.root(),
                                        "--script", "-"});
    EXPECT_EQ(overridden.exitStatus, 0);
    EXPECT_EQ(overridden.err, "");
}

TEST(DeviceCheckTest, ListsWhatEveryKindHoldsAndWhatIsPassedOver) {
    FixtureTree tree;
    tree.file("files/Ferry.doc", "x");
    tree.file("files/Docs/Ferry times.txt", "x");
    tree.folder("files/Empty");
    tree.file("contacts/people.vcf", vcard("c1", "Ana") + vcard("c2", "Rui"));
    tree.file("contacts/notes.vcf", "Call the ferry office.\n");
    tree.file("contacts/readme.txt", "not a .vcf: not listed at all");
    tree.file("calendar/home.ics", calendar(kEvent + kTodo));
    tree.file("calendar/notes.ics", "Ferry at ten.\n");
    tree.file("tasks/home.ics", calendar(kTodo));
    tree.file("mail/Home/cur/1.M1P1.h:2,S", kMessage);
    tree.file("mail/Home/new/2.M2P1.h", kMessage);
    tree.file("mail/Home/.Sent/cur/3.M3P1.h:2,S", kMessage);
    tree.file("mail/Home/.Archive/cur/4.M4P1.h:2,S", kMessage);
    tree.file("mail/notes/readme.txt", "not a Maildir");
    tree.file("mail/sms/cur/5.M5P1.h:2,S", kMessage);

    const HostRun run = runHost({"--device", tree.root(), "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    const std::string& root = tree.root();
    EXPECT_EQ(run.out, "device: " + root + "\n"
                       "files: " + root + "/files\n"
                       "  2 files, 2 subfolders\n"
                       "contacts: " + root + "/contacts\n"
                       "  2 files, 2 contacts\n"
                       "  passed over: notes.vcf (no vCard in it)\n"
                       "calendar: " + root + "/calendar\n"
                       "  2 files, 1 event\n"
                       "  passed over: notes.ics (no event in it)\n"
                       "tasks: " + root + "/tasks\n"
                       "  1 file, 1 task\n"
                       "mail: " + root + "/mail\n"
                       "  store \"Home\" (Maildir++)\n"
                       "    Inbox: Home/, 2 messages\n"
                       "    Outbox: Home/.Outbox/ (missing: empty)\n"
                       "    Drafts: Home/.Drafts/ (missing: empty)\n"
                       "    Sent: Home/.Sent/, 1 message\n"
                       "    Deleted Items: Home/.Trash/ (missing: empty)\n"
                       "    not searched: Home/.Archive/ (a Maildir, not one of the five folders)\n"
                       "  passed over: notes/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an "
                       "mbox file)\n"
                       "  store \"sms\": not searched (the device's text messages)\n"
                       "  3 messages in the five folders of every store\n"
                       "Every search reads what is listed above.\n");
}

TEST(DeviceCheckTest, TellsWhatTheContactsWalkPassesOver) {
    FixtureTree tree;
    tree.file("contacts/book/a.vcf", vcard("c1", "Ana"));
    tree.fifo("contacts/x.vcf");                  // must neither hang the check nor count
    tree.symlink("contacts/book/loop", "..");     // back into the store folder
    tree.symlink("contacts/default", "book");     // the same book by a second name

    const HostRun run = runHost({"--device", tree.root(), "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::string& root = tree.root();
    const std::string contacts = "contacts: " + root + "/contacts\n";
    const std::size_t from = run.out.find(contacts);
    const std::size_t to = run.out.find("calendar: ");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(from, to - from),
              contacts + "  1 file, 1 contact\n"
                         "  passed over: book/loop/ (a link back into its own folder)\n"
                         "  passed over: default/ (a folder already read by another path)\n"
                         "  passed over: x.vcf (not a regular file)\n");
}

// A path of 4095 units fits the device's path fields with its terminator; one unit more does
// not, and a folder whose path leaves no room for a name below it holds nothing a walk lists.
TEST(DeviceCheckTest, NamesWhatLiesTooDeepForTheDevicesPaths) {
    FixtureTree tree;
    const std::string fits = pathOfDeviceLength(4095, "fits.doc");
    const std::string past = pathOfDeviceLength(4096, "past.doc");
    const std::string folder = pathOfDeviceLength(4094, "x");
    tree.file("files/" + fits, "x");
    tree.file("files/" + past, "x");
    tree.file("files/" + folder + "/inside.doc", "x");

    const HostRun run = runHost({"--device", tree.root(), "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    const std::string files = "files: " + tree.root() + "/files\n";
    const std::size_t from = run.out.find(files);
    const std::size_t to = run.out.find("contacts: ");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << run.out;
    // The three paths share their first 20 folders (of 200 "d" each) and part at the next (of
    // 65, 66 and 71 "d"); "x" is not entered.
    EXPECT_EQ(run.out.substr(from, to - from),
              files + "  1 file, 23 subfolders\n"
                      "  passed over: " + past + " (its path is longer than the device's 4095 characters)\n"
                      "  passed over: " + folder + "/ (nothing below it fits the device's paths of 4095 characters)\n");
}

// The exit status tells a script whether the device holds anything a search can find.
struct CheckStatusCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, content
    int expectedStatus;
    const char* expectedLine;  // a line the report must hold
};

void PrintTo(const CheckStatusCase& c, std::ostream* out) { *out << c.what; }

class CheckStatusTest : public ::testing::TestWithParam<CheckStatusCase> {};

TEST_P(CheckStatusTest, IsZeroOnlyWhenSomethingWasFound) {
    const CheckStatusCase& c = GetParam();
    FixtureTree tree;
    tree.folder("files");
    for (const auto& [path, content] : c.files) tree.file(path, content);
    const HostRun run = runHost({"--device", tree.root(), "--check"});
    EXPECT_EQ(run.exitStatus, c.expectedStatus) << run.out;
    EXPECT_NE(run.out.find(std::string(c.expectedLine) + "\n"), std::string::npos) << run.out;
    const bool empty = run.out.ends_with("Nothing found: every search on this device will be empty.\n");
    EXPECT_EQ(empty, c.expectedStatus == 1) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CheckStatusTest,
    ::testing::Values(
        CheckStatusCase{"an empty device", {}, 1, "  0 files, 0 subfolders"},
        CheckStatusCase{"a passed-over file only", {{"contacts/notes.vcf", "no card here\n"}}, 1,
                        "  passed over: notes.vcf (no vCard in it)"},
        // A name cannot break the report's lines or reach the terminal as a control.
        CheckStatusCase{"a passed-over file with controls in its name", {{"contacts/red\x1b[31m\tx\n.vcf", "x"}}, 1,
                        "  passed over: red\\x1b[31m\\tx\\n.vcf (no vCard in it)"},
        CheckStatusCase{"a store with no mail folder", {{"mail/Home/readme.txt", "x"}}, 1,
                        "  passed over: Home/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or "
                        "an mbox file)"},
        CheckStatusCase{"one file", {{"files/a.txt", ""}}, 0, "  1 file, 0 subfolders"},
        CheckStatusCase{"one contact", {{"contacts/a.vcf", vcard("c1", "Ana")}}, 0, "  1 file, 1 contact"},
        CheckStatusCase{"one message", {{"mail/Home/new/1.M1P1.h", kMessage}}, 0, "    Inbox: Home/, 1 message"}));

// One folder of a synchronised calendar keeps an event or a to-do a file: given as both the
// calendar and the tasks, each file is the one kind's and no file is passed over for lacking
// the other; a file of neither is still told under both.
TEST(DeviceCheckTest, ACalendarFolderOfEventsAndToDosPassesNoneOfThemOver) {
    FixtureTree tree;
    tree.file("personal/event.ics", calendar(kEvent));
    tree.file("personal/todo.ics", calendar(kTodo));
    tree.file("personal/journal.ics", calendar("BEGIN:VJOURNAL\r\nUID:j1\r\nSUMMARY:Notes\r\nEND:VJOURNAL\r\n"));
    const std::string folder = tree.hostPath("personal");
    const HostRun run = runHost({"--calendar", folder, "--tasks", folder, "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.out.find("calendar: " + folder + "\n"
                           "  3 files, 1 event\n"
                           "  passed over: journal.ics (no event in it)\n"
                           "tasks: " + folder + "\n"
                           "  3 files, 1 task\n"
                           "  passed over: journal.ics (no to-do in it)\n"
                           "mail: "),
              std::string::npos)
        << run.out;
}

TEST(DeviceCheckTest, FolderOptionsAloneLeaveTheOtherKindsEmpty) {
    FixtureTree tree;
    tree.file("mine/a.txt", "x");
    const HostRun run = runHost({"--files", tree.hostPath("mine"), "--check"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "device: (none: only the folders given one by one)\n"
                       "files: " + tree.hostPath("mine") + "\n"
                       "  1 file, 0 subfolders\n"
                       "contacts: (no folder given: empty)\n"
                       "  0 files, 0 contacts\n"
                       "calendar: (no folder given: empty)\n"
                       "  0 files, 0 events\n"
                       "tasks: (no folder given: empty)\n"
                       "  0 files, 0 tasks\n"
                       "mail: (no folder given: empty)\n"
                       "  0 messages in the five folders of every store\n"
                       "Every search reads what is listed above.\n");
}

}  // namespace
}  // namespace testing_support
