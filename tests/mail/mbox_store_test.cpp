// Message stores kept as mbox files, as Thunderbird, mutt and alpine keep them: which messages
// each folder holds and what they say, read through the stores as the email search reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mail_fixture.h"
#include "platform/mapi.h"
#include "tests/support/text.h"

namespace {

using namespace testing_support;
using namespace platform;

// A message with a From line before it and a blank line after it, as mbox writers keep it;
// the body is written as given (quoted by the caller where a test needs it).
std::string mboxEntry(const std::string& subject, const std::string& body, const std::string& extraHeader = "") {
    return "From - Wed May 10 12:00:00 2006\n" + extraHeader + "From: a@example.com\nSubject: " + subject +
           "\nDate: Wed, 10 May 2006 08:00:00 +0000\n\n" + body + "\n";
}

struct Seen {
    int folder;
    std::u16string subject;
    uint32_t flags;
    std::u16string body;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << seen.folder << " \"" << utf8(seen.subject) << "\" flags " << seen.flags << " body \"" << utf8(seen.body) << '"';
}

std::vector<Seen> readAll() {
    std::vector<Seen> seen;
    for (const MessageView& m : readAllMessages()) seen.push_back({m.folder, m.subject, m.flags, m.body});
    return seen;
}

TEST(MboxStores, ThunderbirdLocalFolders) {
    MailFolder mail;
    const std::string store = "Local Folders";
    mail.add(store, "", "Inbox",
             mboxEntry("first", "one", "X-Mozilla-Status: 0001\nX-Mozilla-Status2: 00000000\n") +
                 mboxEntry("deleted, not compacted", "gone", "X-Mozilla-Status: 0009\n") +
                 mboxEntry("third", "three", "X-Mozilla-Status: 0000\n"));
    // The index is Mork, never mail, whatever it holds.
    mail.add(store, "", "Inbox.msf", mboxEntry("index", "not mail"));
    mail.add(store, "", "Unsent Messages", mboxEntry("waiting", "to go"));
    mail.add(store, "", "Drafts", mboxEntry("draft", "unfinished", "X-Mozilla-Status: 0001\n"));
    mail.add(store, "", "Sent", mboxEntry("sent", "went"));
    mail.add(store, "", "Trash", "");
    mail.add(store, "", "Junk", mboxEntry("junk", "spam"));
    mail.add(store, "Archives.sbd", "2006", mboxEntry("archived", "old"));
    mail.add(store, "", "msgFilterRules.dat", "version=\"9\"\n");

    const std::vector<Seen> expected = {
        {0, u"first", MSGFLAG_READ, u"one\n"},
        {0, u"third", 0, u"three\n"},
        {1, u"waiting", MSGFLAG_UNSENT | MSGFLAG_FROMME, u"to go\n"},
        {2, u"draft", MSGFLAG_UNSENT | MSGFLAG_FROMME | MSGFLAG_READ, u"unfinished\n"},
        {3, u"sent", MSGFLAG_FROMME, u"went\n"},
    };
    EXPECT_EQ(readAll(), expected);
}

TEST(MboxStores, FoldersAsEachProgramNamesThem) {
    struct Layout {
        const char* what;
        std::vector<std::string> files;  // each holds one message, its subject the file's own name
        std::vector<std::u16string> found;  // subjects in store order: Inbox, Outbox, Drafts, Sent, Deleted Items
    };
    const Layout layouts[] = {
        {"Thunderbird's Gmail account over IMAP",
         {"INBOX", "[Gmail].sbd/Sent Mail", "[Gmail].sbd/Drafts", "[Gmail].sbd/Trash", "[Gmail].sbd/All Mail", "[Gmail].sbd/Spam"},
         {u"INBOX", u"[Gmail].sbd/Drafts", u"[Gmail].sbd/Sent Mail", u"[Gmail].sbd/Trash"}},
        {"Thunderbird's subfolders of an inbox on a Courier server", {"INBOX", "INBOX.sbd/Sent", "INBOX.sbd/Trash"},
         {u"INBOX", u"INBOX.sbd/Sent", u"INBOX.sbd/Trash"}},
        {"mutt", {"inbox", "sent", "postponed", "lists"}, {u"inbox", u"postponed", u"sent"}},
        {"alpine", {"INBOX", "sent-mail", "postponed-msgs", "saved-messages"}, {u"INBOX", u"postponed-msgs", u"sent-mail"}},
        {"an archive export", {"Inbox.mbox", "Sent.mbox", "Bin"}, {u"Inbox.mbox", u"Sent.mbox", u"Bin"}},
        {"of two names of one kind, the first of the list", {"Sent Items", "Sent"}, {u"Sent"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        MailFolder mail;
        for (const std::string& file : layout.files) {
            const std::size_t slash = file.rfind('/');
            mail.add("s", slash == std::string::npos ? "" : file.substr(0, slash), file.substr(slash + 1),
                     mboxEntry(file, "x"));
        }
        std::vector<std::u16string> found;
        for (const MessageView& m : readAllMessages()) found.push_back(m.subject);
        EXPECT_EQ(found, layout.found);
    }
}

TEST(MboxStores, MaildirPlusPlusFolderWinsOverAnMboxFileOfTheSameKind) {
    MailFolder mail;
    mail.add("s", ".Sent", "cur/1:2,S", mailText({"Subject: in the Maildir"}, "x\n"));
    mail.add("s", "", "Sent", mboxEntry("in the mbox", "x"));
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].subject, u"in the Maildir");
}

TEST(MboxStores, MessagesAreSplitAtFromLinesAndTheirBodiesUnquoted) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<std::u16string, std::u16string>> messages;  // subject, body, worked out by hand
    };
    const Case cases[] = {
        {"quoted From lines lose one '>'",
         mboxEntry("q", ">From the start\n>>From quoted twice\n> From a reply\nnot >From here"),
         {{u"q", u"From the start\n>From quoted twice\n> From a reply\nnot >From here\n"}}},
        {"a From that is not at a line start splits nothing",
         mboxEntry("a", "mail From me\nand From you") + mboxEntry("b", "x"), {{u"a", u"mail From me\nand From you\n"}, {u"b", u"x\n"}}},
        {"an unquoted From line in a body starts a message, as every mbox reader splits it",
         "From a\nSubject: one\n\ntext\nFrom here on\nSubject: two\n\nmore\n",
         {{u"one", u"text\n"}, {u"two", u"more\n"}}},
        {"Content-Length is not trusted, too short or too long",
         mboxEntry("short", "twenty bytes of text", "Content-Length: 3\n") +
             mboxEntry("long", "x", "Content-Length: 999\n") + mboxEntry("next", "y"),
         {{u"short", u"twenty bytes of text\n"}, {u"long", u"x\n"}, {u"next", u"y\n"}}},
        {"CR LF line ends",
         "From - Wed May 10 12:00:00 2006\r\nSubject: crlf\r\n\r\n>From here\r\nline two\r\n\r\n"
         "From - Wed May 10 12:00:00 2006\r\nSubject: second\r\n\r\nend\r\n\r\n",
         {{u"crlf", u"From here\r\nline two\r\n"}, {u"second", u"end\r\n"}}},
        {"no blank line between the messages, and none at the end",
         "From a\nSubject: one\n\nx\nFrom b\nSubject: two\n\ny", {{u"one", u"x\n"}, {u"two", u"y"}}},
        {"a file that does not start with a From line is no mbox", "stray text\nFrom a\nSubject: one\n\nx\n", {}},
        {"a message that is a header alone", "From a\nSubject: alone\n", {{u"alone", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailFolder mail;
        mail.add("s", "", "Inbox", c.file);
        std::vector<std::pair<std::u16string, std::u16string>> read;
        for (const MessageView& m : readAllMessages()) read.emplace_back(m.subject, m.body);
        EXPECT_EQ(read, c.messages);
    }
}

// A file large enough to be read ahead on a thread, with messages that cross the reading's
// blocks and messages larger than the store loads at once: each message whole, in order.
TEST(MboxStores, LargeFilesGiveEveryMessageWhole) {
    std::string file;
    std::vector<std::pair<std::u16string, std::u16string>> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        // Two bodies larger than a block of the reading and than the store loads at once.
        const std::size_t size = i % 150 == 7 ? 600000 : i % 10 == 3 ? 30000 : 400 + 37 * (i % 13);
        std::string body = "start " + n + "\n", unquoted = body;
        while (body.size() < size) {
            body += ">From line " + n + ", text text text text text text\n";
            unquoted += "From line " + n + ", text text text text text text\n";
        }
        body += "end " + n;
        unquoted += "end " + n + "\n";
        file += mboxEntry("message " + n, body);
        expected.emplace_back(utf16("message " + n), utf16(unquoted));
    }
    MailFolder mail;
    mail.add("s", "", "Inbox", file);
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].subject, expected[i].first);
        // Compared by size and ends, so that a failure prints little.
        const std::u16string& body = all[i].body;
        const std::u16string& want = expected[i].second;
        EXPECT_EQ(body.size(), want.size());
        EXPECT_EQ(body.substr(0, 40), want.substr(0, 40));
        EXPECT_EQ(body.substr(body.size() - std::min<std::size_t>(body.size(), 40)),
                  want.substr(want.size() - std::min<std::size_t>(want.size(), 40)));
        EXPECT_TRUE(body == want);
    }
}

}  // namespace
