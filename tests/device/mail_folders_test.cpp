// The mail folders people have, given to the host as they are: a Maildir given as itself, a
// Thunderbird profile, a folder of mbox files. `--check` names every store with its kind and
// everything passed over; a search lists their messages and a tap opens the one listed.
#include <gtest/gtest.h>

#include <string>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

// The empty line after Date ends the headers; the body is appended as given, so the caller
// supplies its last line break. The date is the same in each message, so the row order the tests
// expect cannot come from dates.
std::string message(const std::string& subject, const std::string& body) {
    return "From: ann@example.com\nTo: me@example.com\nSubject: " + subject + "\nDate: Wed, 10 May 2006 12:00:00 +0000\n\n" +
           body;
}

// The "From " line starts an mbox entry and the added line break leaves an empty line before the
// next one. The status is a set of hexadecimal flags: 0001 is read and 0008 is expunged, so "0009"
// is a read message that was deleted but still lies in the file. A body line that begins with
// "From " must be passed already quoted as ">From ", or it would look like the start of another
// entry.
std::string mboxEntry(const std::string& status, const std::string& subject, const std::string& body) {
    return "From - Wed May 10 12:00:00 2006\nX-Mozilla-Status: " + status + "\n" + message(subject, body) + "\n";
}

// The part of the --check report about mail, from its "mail:" line to the end.
std::string mailReport(const std::string& out) { return out.substr(std::min(out.find("mail: "), out.size())); }

// An email search with the body option on, for a word.
std::string bodySearch(const std::string& word) {
    // The word goes into the script as it is, so it must not hold a line break, which would start
    // another command. The text ends with a line break because tests append further commands, such
    // as tap-row, straight after it.
    return "select 1062 6\ntype 1041 " + word + "\nmenu 0\ntap 1054\ncommand 1\ncommand 40013\nrows 1051\n";
}

// The manual page's own example: a Maildir++ tree given as --mail is one store, its Inbox the
// Maildir itself.
TEST(MailFoldersTest, AMaildirGivenAsItselfIsOneStore) {
    // All three messages contain "ferry", so one missing from the search shows that its folder was
    // not read, not that the word was absent. The ":2,S" ending is the Maildir flag for a seen
    // message.
    FixtureTree tree;
    tree.file("Maildir/cur/1.M1P1.h:2,S", message("in the inbox", "ferry\n"));
    tree.file("Maildir/.Sent/cur/2.M2P1.h:2,S", message("sent", "ferry\n"));
    tree.file("Maildir/.Junk/cur/3.M3P1.h:2,S", message("junk", "ferry\n"));
    tree.folder("Maildir/tmp");
    tree.file("Maildir/dovecot-uidlist", "3 V1 N4\n");

    const HostRun check = runHost({"--mail", tree.hostPath("Maildir"), "--check"});
    EXPECT_EQ(check.exitStatus, 0);
    // The whole report is compared, so an added or reordered line fails the test. The total is
    // Inbox 1 + Sent 1 = 2: the Junk message is named but not counted, and the three missing
    // folders count as empty without changing the exit status. The empty tmp folder gets no line.
    EXPECT_EQ(mailReport(check.out), "mail: " + tree.hostPath("Maildir") + "\n"
                                     "  store \"Maildir\" (Maildir++)\n"
                                     "    Inbox: Maildir/, 1 message\n"
                                     "    Outbox: Maildir/.Outbox/ (missing: empty)\n"
                                     "    Drafts: Maildir/.Drafts/ (missing: empty)\n"
                                     "    Sent: Maildir/.Sent/, 1 message\n"
                                     "    Deleted Items: Maildir/.Trash/ (missing: empty)\n"
                                     "    not searched: Maildir/.Junk/ (a Maildir, not one of the five folders)\n"
                                     "    passed over: Maildir/dovecot-uidlist (not a mail folder)\n"
                                     "  2 messages in the five folders of every store\n"
                                     "Every search reads what is listed above.\n");

    const HostRun search = runHost({"--mail", tree.hostPath("Maildir"), "--script", "-"}, bodySearch("ferry"));
    EXPECT_EQ(search.exitStatus, 0);
    // Equality, not a substring search, is what proves that "junk" has no row.
    EXPECT_EQ(search.out, "0\tin the inbox\tfrom ann@example.com\n1\tsent\tfrom ann@example.com\n");
}

TEST(MailFoldersTest, AThunderbirdProfileIsItsAccounts) {
    FixtureTree tree;
    tree.file("profile/prefs.js", "user_pref(\"mail.root.none\", \"x\");\n");
    // Two entries share this file: the first is live and holds a quoted ">From" line for the body
    // check below, the second has the expunged flag set. The report must therefore count 1 message
    // and mention 1 deleted.
    tree.file("profile/Mail/Local Folders/Inbox",
              mboxEntry("0001", "ferry times", "The ferry leaves at ten.\n>From the pier.\n") +
                  mboxEntry("0009", "deleted", "ferry\n"));
    tree.file("profile/Mail/Local Folders/Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
    tree.file("profile/Mail/Local Folders/Sent", mboxEntry("0001", "re: ferry", "Thanks.\n"));
    // An empty file still counts as a folder that exists: it is reported with "0 messages", where
    // an absent one is "missing: empty".
    tree.file("profile/Mail/Local Folders/Trash", "");
    tree.file("profile/Mail/Local Folders/Junk", mboxEntry("0000", "ferry offer", "Buy now.\n"));
    // The text does not begin with a "From " line, so this is passed over as no mail folder, while
    // Junk, a real mbox, is reported as not searched.
    tree.file("profile/Mail/Local Folders/Notes", "not an mbox\n");
    tree.file("profile/ImapMail/imap.example.com/INBOX", mboxEntry("0000", "harbour", "ferry\n"));
    // Thunderbird keeps the subfolders of X in a folder named X.sbd. The account has no Sent
    // beside its INBOX, so its Sent store has to be found one level down, under the name "Sent
    // Mail".
    tree.file("profile/ImapMail/imap.example.com/[Gmail].sbd/Sent Mail", mboxEntry("0000", "sent ferry", "x\n"));
    tree.file("profile/ImapMail/imap.example.com/[Gmail].sbd/Spam", mboxEntry("0000", "spam", "ferry\n"));
    tree.folder("profile/Mail/smart mailboxes");

    const HostRun check = runHost({"--mail", tree.hostPath("profile"), "--check"});
    EXPECT_EQ(check.exitStatus, 0);
    // The imap account comes before Local Folders, in the order of their parent folders ImapMail
    // and Mail. The total is 1 + 1 for the imap account and 1 + 1 + 0 for Local Folders, which
    // makes 4; the deleted message, Spam and Junk stay out of it.
    EXPECT_EQ(mailReport(check.out),
              "mail: " + tree.hostPath("profile") + "\n"
              "  store \"imap.example.com\" (mbox)\n"
              "    Inbox: imap.example.com/INBOX, 1 message\n"
              "    Outbox: imap.example.com/Outbox (missing: empty)\n"
              "    Drafts: imap.example.com/Drafts (missing: empty)\n"
              "    Sent: imap.example.com/[Gmail].sbd/Sent Mail, 1 message\n"
              "    Deleted Items: imap.example.com/Trash (missing: empty)\n"
              "    not searched: imap.example.com/[Gmail].sbd/Spam (an mbox, not one of the five folders)\n"
              "  store \"Local Folders\" (Thunderbird)\n"
              "    Inbox: Local Folders/Inbox, 1 message (and 1 message deleted in Thunderbird, not yet compacted away: "
              "not searched)\n"
              "    Outbox: Local Folders/Outbox (missing: empty)\n"
              "    Drafts: Local Folders/Drafts (missing: empty)\n"
              "    Sent: Local Folders/Sent, 1 message\n"
              "    Deleted Items: Local Folders/Trash, 0 messages\n"
              "    passed over: Local Folders/Inbox.msf (Thunderbird's index of Inbox, not mail)\n"
              "    not searched: Local Folders/Junk (an mbox, not one of the five folders)\n"
              "    passed over: Local Folders/Notes (not a mail folder)\n"
              "  passed over: Mail/smart mailboxes/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir "
              "or an mbox file)\n"
              "  4 messages in the five folders of every store\n"
              "Every search reads what is listed above.\n");

    // The expunged message and the junk are not listed; a tap opens the very message listed,
    // its body's From quoting undone.
    const HostRun search = runHost({"--mail", tree.hostPath("profile"), "--script", "-"},
                                   bodySearch("ferry") + "tap-row 1051 1\ndump\n");
    EXPECT_EQ(search.exitStatus, 0);
    // The search takes in subjects as well as bodies: "harbour" matches by its body alone, "sent
    // ferry" and "re: ferry" by their subjects alone. Ending the expected text with "dialog ", the
    // start of the dump, rules out a fifth row after these four.
    EXPECT_NE(search.out.find("0\tharbour\tfrom ann@example.com\n"
                              "1\tsent ferry\tfrom ann@example.com\n"
                              "2\tferry times\tfrom ann@example.com\n"
                              "3\tre: ferry\tfrom ann@example.com\n"
                              "dialog "),
              std::string::npos)
        << search.out;
    // Rows count from 0, so tapping row 1 must open "sent ferry", which is in a nested folder of
    // the first store.
    EXPECT_NE(search.out.find("control 1014 edit \"sent ferry\""), std::string::npos) << search.out;

    // A second run repeats the search from the start and taps row 2, the first row from the other
    // store. Its body was stored with ">From the pier." and must be shown without the ">"; dump
    // writes line breaks as \n.
    const HostRun open = runHost({"--mail", tree.hostPath("profile"), "--script", "-"},
                                 bodySearch("ferry") + "tap-row 1051 2\ndump\n");
    EXPECT_NE(open.out.find("edit \"The ferry leaves at ten.\\nFrom the pier.\\n\""), std::string::npos) << open.out;
}

TEST(MailFoldersTest, AFolderGivenThatHoldsNoStoreNamesWhatItHoldsAndFindsNothing) {
    FixtureTree tree;
    tree.file("mail/readme.txt", "my mail\n");
    // A well-formed mbox whose name is not one of the five folders: the name alone keeps it from
    // making a store.
    tree.file("mail/archive.mbox", mboxEntry("0000", "old", "x\n"));
    tree.file("mail/Inbox.msf", "mork\n");
    tree.folder("mail/projects");
    const HostRun check = runHost({"--mail", tree.hostPath("mail"), "--check"});
    // The status is 1 when no store is found, unlike the tests above, where missing folders inside
    // a store still give 0.
    EXPECT_EQ(check.exitStatus, 1);
    // The entries come in byte order, with upper case before lower case, so Inbox.msf precedes
    // archive.mbox.
    EXPECT_EQ(mailReport(check.out),
              "mail: " + tree.hostPath("mail") + "\n"
              "  passed over: Inbox.msf (Thunderbird's index of Inbox, not mail)\n"
              "  passed over: archive.mbox (an mbox, not one of the five folders)\n"
              "  passed over: projects/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox "
              "file)\n"
              "  passed over: readme.txt (not a mail folder)\n"
              "  0 messages in the five folders of every store\n"
              "Nothing found: every search on this device will be empty.\n");
}

}  // namespace
}  // namespace testing_support
