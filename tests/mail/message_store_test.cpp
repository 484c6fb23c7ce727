// The message stores over Maildirs: which stores and folders there are, in which order the
// messages come, and what each property of a message holds.
#include <gtest/gtest.h>

#include "mail_fixture.h"
#include "platform/owners.h"

namespace {

using namespace testing_support;
using namespace platform;

// Writes Maildir files into a temporary mail folder, reads them back through the MAPI interfaces
// and compares the properties with values worked out by hand. Most tests add their files through
// MailFolder, take all messages at once from readAllMessages and check the count before they index
// the result. The last two tests log on to a session themselves, because they need entry ids of
// their own making or two contents tables open together. The mails made here differ only in their
// subject, which is how a test tells which file a message came from.
std::string simple(const std::string& subject) {
    return mailText({"From: a@example.com", "Subject: " + subject, "Date: Wed, 10 May 2006 08:00:00 +0000"}, "x\n");
}

// The files are added out of order, b-work before a-home and inbox message 1002 before 1001, so
// the expected order cannot come from the order of creation. Within the inbox, new/1001.x comes
// before cur/1002.x: the two subfolders are merged by file name, not read one after the other.
TEST(MessageStores, StoresFoldersAndDeliveryOrder) {
    MailFolder mail;
    mail.add("b-work", ".Trash", "new/6001.x", simple("w-trash"));
    mail.add("a-home", "", "cur/1002.x:2,S", simple("inbox-2"));
    mail.add("a-home", "", "new/1001.x", simple("inbox-1"));
    mail.add("a-home", "", "cur/1003.x:2,", simple("inbox-3"));
    // A name with a leading dot in cur is no message, so this subject must not appear in the
    // result. The same holds for the .Archive folder and for the directory sub.dir inside cur,
    // both made below.
    mail.add("a-home", "", "cur/.hidden", simple("bookkeeping"));
    mail.add("a-home", ".Outbox", "cur/2001.x", simple("outbox"));
    mail.add("a-home", ".Drafts", "cur/3001.x:2,D", simple("draft"));
    mail.add("a-home", ".Sent", "cur/4001.x:2,S", simple("sent"));
    mail.add("a-home", ".Deleted Items", "cur/5001.x:2,RS", simple("deleted"));
    mail.add("a-home", ".Archive", "cur/7001.x", simple("not one of the five"));
    std::filesystem::create_directories(mail.root() / "a-home" / "cur" / "sub.dir");

    // The folder numbers are 0 for the Inbox, 1 Outbox, 2 Drafts, 3 Sent and 4 Deleted Items;
    // .Trash and .Deleted Items both count as 4.
    struct Expected {
        const char16_t* store;
        int folder;
        const char16_t* subject;
        uint32_t flags;
    };
    // The flags join what the folder implies with what the file name says. The outbox file has no
    // flag letters and is still unsent and from me; S adds MSGFLAG_READ, as for the sent message;
    // the R in RS adds nothing, so the deleted one is only read.
    const Expected expected[] = {
        {u"a-home", 0, u"inbox-1", 0},
        {u"a-home", 0, u"inbox-2", MSGFLAG_READ},
        {u"a-home", 0, u"inbox-3", 0},
        {u"a-home", 1, u"outbox", MSGFLAG_UNSENT | MSGFLAG_FROMME},
        {u"a-home", 2, u"draft", MSGFLAG_UNSENT | MSGFLAG_FROMME},
        {u"a-home", 3, u"sent", MSGFLAG_READ | MSGFLAG_FROMME},
        {u"a-home", 4, u"deleted", MSGFLAG_READ},
        {u"b-work", 4, u"w-trash", 0},
    };
    const auto all = readAllMessages();
    // Stops the test on a wrong count, as the loop indexes both lists by the same number.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].store, expected[i].store);
        EXPECT_EQ(all[i].folder, expected[i].folder);
        EXPECT_EQ(all[i].subject, expected[i].subject);
        EXPECT_EQ(all[i].flags, expected[i].flags);
    }
}

// Here D and S come from the file name alone: D gives MSGFLAG_UNSENT and S gives MSGFLAG_READ.
// MSGFLAG_FROMME is absent, unlike for a message in the Drafts folder.
TEST(MessageStores, DraftFlagInAnInboxMakesTheMessageUnsent) {
    MailFolder mail;
    mail.add("s", "", "cur/1.x:2,DS", simple("d"));
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].flags, MSGFLAG_UNSENT | MSGFLAG_READ);
}

TEST(MessageStores, HeaderTexts) {
    MailFolder mail;
    mail.add("s", "", "cur/1.x", mailText({
        "From: \"Ann Smith\" <ann@example.com>",
        "To: Bob Jones <bob@example.com>, carol@example.com",
        "Cc: =?ISO-8859-1?Q?Ren=E9?= <rene@example.com>, team: dan@example.com, Eve <eve@example.com>;",
        "Bcc: hidden@example.com",
        "Subject: =?UTF-8?B?Q2Fmw6kg?= =?ISO-8859-1?Q?men=FC?= today",
        "Date: Wed, 10 May 2006 08:00:00 +0000"}, "x\n"));
    // A missing header must be reported as a missing property, not as an empty string, which is
    // why hasSubject and hasSender are checked below.
    mail.add("s", "", "cur/2.x", mailText({"Date: Wed, 10 May 2006 08:00:00 +0000"}, "no subject, no sender\n"));

    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].subject, u"Caf\u00e9 men\u00fc today");
    // The sender is the bare address; the display name in the From header is left out.
    EXPECT_EQ(all[0].sender, u"ann@example.com");
    // Each entry reads type, display name and address, with 1 for To, 2 for Cc and 3 for Bcc, and
    // a dash where the header gives no name. The group called team adds its two members as
    // ordinary Cc recipients and no entry for itself.
    const std::vector<std::u16string> recipients = {
        u"1|Bob Jones|bob@example.com", u"1|-|carol@example.com", u"2|Ren\u00e9|rene@example.com",
        u"2|-|dan@example.com",         u"2|Eve|eve@example.com", u"3|-|hidden@example.com"};
    EXPECT_EQ(all[0].recipients, recipients);
    EXPECT_FALSE(all[1].hasSubject);
    EXPECT_FALSE(all[1].hasSender);
    EXPECT_TRUE(all[1].recipients.empty());
}

TEST(MessageStores, DeliveryTime) {
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        FILETIME expected;
    };
    // A FILETIME counts ticks of 100 nanoseconds from 1601, which is 11644473600 seconds before
    // the Unix epoch. A Unix time of 1 second would thus give 116444736010000000 ticks.
    const FILETIME fileTime{(static_cast<uint64_t>(kFixedTime) + 11644473600ULL) * 10000000ULL};
    // The order of choice is the topmost readable Received header, then Date, then the time of the
    // file. Offsets are taken off to reach UTC: 09:30 +0200 is 07:30, and 01:59 +0200 on 11 May is
    // 23:59 on 10 May. The second row also shows that a date without weekday and seconds is still
    // readable.
    const Case cases[] = {
        {"newest Received first",
         {"Received: from b by c; Thu, 11 May 2006 09:30:00 +0200", "Received: from a by b; Thu, 11 May 2006 07:00:00 +0000",
          "Date: Wed, 10 May 2006 08:00:00 +0000"},
         fileTimeOf(2006, 5, 11, 7, 30, 0)},
        {"unreadable Received, next one", {"Received: from b by c; garbage", "Received: by b; 11 May 2006 06:00 +0000"},
         fileTimeOf(2006, 5, 11, 6, 0, 0)},
        {"Date with offset", {"Date: Thu, 11 May 2006 01:59:00 +0200"}, fileTimeOf(2006, 5, 10, 23, 59, 0)},
        {"garbled Date: file time", {"Date: the day after tomorrow"}, fileTime},
        {"no Date: file time", {"Subject: s"}, fileTime},
    };
    MailFolder mail;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto headers = cases[i].headers;
        headers.push_back("From: a@example.com");
        // The file name carries the index of the case, so that message i belongs to case i. With
        // one digit the names sort alike as text and as numbers; from ten cases on, 10.x would
        // sort before 2.x as text.
        mail.add("s", "", "cur/" + std::to_string(i) + ".x", mailText(headers, "x\n"));
    }
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(all[i].hasTime);
        EXPECT_EQ(all[i].time.ticks, cases[i].expected.ticks);
    }
}

// The body is the first text/plain part, also when an html part precedes it or it sits in a nested
// multipart; html is turned into text when there is nothing else. In that conversion the paragraph
// tags and the br each give a line break, style, script and comments give nothing, and an unknown
// entity such as &bogus; stays as written.
TEST(MessageStores, BodyText) {
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        std::string body;
        std::u16string expected;
    };
    // In the quoted-printable row the equals sign at the line end joins the two lines, so the word
    // is not broken. The multipart results have no line break at the end, because the one before a
    // boundary belongs to the boundary. The row of cut characters holds 5000 characters of three
    // bytes, 15000 bytes in all, so a piece whose length is not a multiple of three ends inside a
    // character.
    const Case cases[] = {
        {"plain", {}, "Hello there\n", u"Hello there\n"},
        {"quoted-printable ISO-8859-1",
         {"Content-Type: text/plain; charset=ISO-8859-1", "Content-Transfer-Encoding: quoted-printable"},
         "caf=E9 au lait, tr=\n=E8s bien\n", u"caf\u00e9 au lait, tr\u00e8s bien\n"},
        {"base64 UTF-8",
         {"Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: base64"},
         "R3LDvMOfZSwg8J+YgCBXZWx0Cg==\n", u"Gr\u00fc\u00dfe, \U0001F600 Welt\n"},
        {"first text/plain of a multipart, after an html part",
         {"MIME-Version: 1.0", "Content-Type: multipart/alternative; boundary=\"B\""},
         "--B\nContent-Type: text/html\n\n<p>html version</p>\n--B\nContent-Type: text/plain\n\nplain version\n--B\n"
         "Content-Type: text/plain\n\nsecond plain\n--B--\n",
         u"plain version"},
        {"plain inside a nested multipart",
         {"MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=\"O\""},
         "--O\nContent-Type: multipart/alternative; boundary=\"I\"\n\n--I\nContent-Type: text/plain; charset=iso-8859-1\n"
         "Content-Transfer-Encoding: quoted-printable\n\nnested =FCber\n--I--\n--O\nContent-Type: image/png\n"
         "Content-Transfer-Encoding: base64\n\niVBORw0KGgo=\n--O--\n",
         u"nested \u00fcber"},
        {"characters cut between the pieces the stream decodes",
         {"Content-Type: text/plain; charset=utf-8"},
         [] { std::string s; for (int i = 0; i < 5000; ++i) s += "\xE2\x82\xAC"; return s; }(),
         std::u16string(5000, u'\u20AC')},
        {"html only: its text",
         {"Content-Type: text/html; charset=utf-8"},
         "<html><head><style>p{color:red}</style><script>var x='<p>';</script></head><body><!-- note -->"
         "<p>Fish &amp; chips &lt;3 &#233;&#x20AC; &bogus;</p>Line<br>two</body></html>",
         u"\nFish & chips <3 \u00e9\u20ac &bogus;\nLine\ntwo"},
    };
    MailFolder mail;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        mail.add("s", "", "cur/" + std::to_string(i) + ".x", mailText(cases[i].headers, cases[i].body));
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(all[i].hasBody);
        EXPECT_EQ(all[i].body, cases[i].expected);
    }
}

// The only part is an image, so the body property must be absent, which is not the same as an
// empty body.
TEST(MessageStores, MessageWithoutTextPartHasNoBody) {
    MailFolder mail;
    mail.add("s", "", "cur/1.x", mailText({"Content-Type: image/png", "Content-Transfer-Encoding: base64"}, "iVBORw0KGgo=\n"));
    const auto all = readAllMessages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0].hasBody);
}

TEST(MessageStores, EntryIdsOutsideTheMailFolderAreRefused) {
    MailFolder mail;
    mail.add("s", "", "cur/1.x", simple("inside"));
    // A real folder next to the mail root, so that there is something outside it on disk.
    std::filesystem::create_directories(mail.root().parent_path() / "outside" / "cur");
    // Declared before the session and so destroyed after it, as locals go in reverse order.
    const MapiInitialization mapi;
    ObjectPtr<IMAPISession> session;
    ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, session.put()), S_OK);
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the ids; a plain C string would end at the first
    // one. The literals are split after some zeros because a digit that follows directly, as in
    // \07, would be read as part of the same octal escape.
    for (const std::string& id : {"QXE2S\0..\0\0"s, "QXE2S\0" "7\0\0"s, "QXE2M\0" "0\0\0cur/../../x"s,
                                  "QXE2M\0" "0\0.Sent/..\0cur/1.x"s, "QXE2B\0" "0\0../Sent\0" "0-10-1"s,
                                  "QXE2B\0" "0\0Sent\0zz"s, "garbage"s}) {
        // Fresh pointers in each round, so the null checks speak of this id alone. Each id is
        // tried both as a store and as an entry, and both calls must fail and hand out nothing.
        ObjectPtr<IMsgStore> store;
        ObjectPtr<IUnknown> entry;
        ULONG type = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(id.data());
        EXPECT_NE(session->OpenMsgStore(0, static_cast<ULONG>(id.size()), bytes, 0, store.put()), S_OK);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(session->OpenEntry(static_cast<ULONG>(id.size()), bytes, 0, &type, entry.put()), S_OK);
        EXPECT_EQ(entry, nullptr);
    }
    // The same form naming the message inside opens it.
    const std::string inside = "QXE2M\0" "0\0\0cur/1.x"s;
    ObjectPtr<IUnknown> entry;
    ULONG type = 0;
    // Without this success the loop above would also pass if the session refused ids of this form
    // altogether.
    EXPECT_EQ(session->OpenEntry(static_cast<ULONG>(inside.size()), reinterpret_cast<const uint8_t*>(inside.data()), 0,
                                 &type, entry.put()),
              S_OK);
    session->Logoff(0, 0, 0);
}

// Two contents tables open at once, over two folders or over the same one twice, with their
// messages opened and read in turn from one table and the other: every message has its own
// header and its own body, whichever table was opened last and whichever is let go first.
// Every other body is longer than the header-only read ahead holds, so that both the file
// read again and the read-ahead's own buffer are used.
TEST(MessageStores, ContentsTablesOpenAtOnceEachGiveTheirOwnMessages) {
    // With four messages, both tables give messages 0 to 2 in turn, the second then gives 3 and is
    // let go, and the first gives 3 alone. The count must be at least 3, since the second table is
    // asked for one more message after the halfway round.
    constexpr int kMessages = 4;
    // Told apart by the text alone, so that any body or header read from the wrong file shows.
    const auto subjectOf = [](const std::string& folder, int i) { return "in " + folder + " #" + std::to_string(i); };
    // Bodies with an even index are long, 20000 filler letters for 0 and 22000 for 2, and those
    // with an odd index have 100. The filler letter depends only on the index, so the first line
    // is what tells the folders apart.
    const auto bodyOf = [](const std::string& folder, int i) {
        return "body of " + folder + " #" + std::to_string(i) + "\n" + std::string(i % 2 == 0 ? 20000 + 1000 * i : 100, static_cast<char>('a' + i)) + "\n";
    };
    MailFolder mail;
    for (const std::string folder : {"", ".Sent"}) {
        for (int i = 0; i < kMessages; ++i)
            mail.add("s", folder, "cur/" + std::to_string(i) + ".x",
                     mailText({"From: a@example.com", "Subject: " + subjectOf(folder, i)}, bodyOf(folder, i)));
    }
    // Widens each char to one UTF-16 unit, which is right only for ASCII such as the texts made
    // here.
    const auto u16 = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };

    struct Case {
        const char* name;
        ULONG first;
        ULONG second;
        const char* firstFolder;
        const char* secondFolder;
    };
    // The tags name the store properties that hold the folders' entry ids, and the strings are the
    // same folders as named on disk. Over one folder twice, each table must keep its own position.
    const Case cases[] = {
        {"two folders", PR_CE_IPM_INBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID, "", ".Sent"},
        {"one folder twice", PR_IPM_SENTMAIL_ENTRYID, PR_IPM_SENTMAIL_ENTRYID, ".Sent", ".Sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapiInitialization mapi;
        ObjectPtr<IMAPISession> session;
        ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, session.put()), S_OK);
        ObjectPtr<IMAPITable> stores;
        ASSERT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, stores.put()), S_OK);
        RowSetPtr storeRow;
        ASSERT_EQ(stores->QueryRows(1, 0, storeRow.put()), S_OK);
        ASSERT_EQ(storeRow->cRows, 1u);
        // Refers to memory owned by storeRow, which therefore has to live until the store is open.
        const SBinary& storeId = storeRow->aRow[0].lpProps[0].Value.bin;
        ObjectPtr<IMsgStore> store;
        ASSERT_EQ(session->OpenMsgStore(0, storeId.cb, storeId.lpb, 0, store.put()), S_OK);
        // Goes from the property tag to the folder's entry id, opens the folder and asks it for
        // its contents table. The result is null if the entry is no folder, which the callers
        // check. The folder object is released on return, so the table has to work without it.
        const auto contentsOf = [&](ULONG folderTag) {
            const SPropTagArray tags{1, &folderTag};
            ULONG count = 0;
            BufferPtr<SPropValue> id;
            store->GetProps(&tags, 0, &count, id.put());
            ObjectPtr<IUnknown> opened;
            ULONG type = 0;
            store->OpenEntry(id->Value.bin.cb, id->Value.bin.lpb, 0, &type, opened.put());
            const ObjectPtr<IMAPIFolder> folder = objectAs<IMAPIFolder>(std::move(opened));
            ObjectPtr<IMAPITable> contents;
            if (folder != nullptr) folder->GetContentsTable(0, contents.put());
            return contents;
        };
        // Reads one row, which moves the table on by one, and opens the message it names. At the
        // end of the table no row comes and entry stays null. The id points into the row, so the
        // message is opened before the row is freed.
        const auto nextMessage = [&](IMAPITable* contents) {
            RowSetPtr row;
            contents->QueryRows(1, 0, row.put());
            ObjectPtr<IUnknown> entry;
            ULONG type = 0;
            if (row->cRows == 1) {
                const SBinary& id = row->aRow[0].lpProps[0].Value.bin;
                session->OpenEntry(id.cb, id.lpb, MAPI_BEST_ACCESS, &type, entry.put());
            }
            return objectAs<IMessage>(std::move(entry));
        };

        ObjectPtr<IMAPITable> first = contentsOf(c.first);
        ObjectPtr<IMAPITable> second = contentsOf(c.second);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < kMessages; ++i) {
            SCOPED_TRACE(i);
            // Both opened before either is read: the second's file is the one loaded last.
            const ObjectPtr<IMessage> fromFirst = nextMessage(first.get());
            const ObjectPtr<IMessage> fromSecond = nextMessage(second.get());
            ASSERT_NE(fromFirst, nullptr);
            ASSERT_NE(fromSecond, nullptr);
            const MessageView a = viewOf(fromFirst.get());
            const MessageView b = viewOf(fromSecond.get());
            EXPECT_EQ(a.subject, u16(subjectOf(c.firstFolder, i)));
            EXPECT_EQ(a.body, u16(bodyOf(c.firstFolder, i)));
            EXPECT_EQ(b.subject, u16(subjectOf(c.secondFolder, i)));
            EXPECT_EQ(b.body, u16(bodyOf(c.secondFolder, i)));
            // The table opened last goes first, halfway: the other reads on without it.
            if (i == kMessages / 2) {
                // Message 3 of the second table is taken before the table is released and read
                // afterwards, so a message must stay readable without the table it came from.
                const ObjectPtr<IMessage> opened = nextMessage(second.get());
                second.reset();
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(viewOf(opened.get()).body, u16(bodyOf(c.secondFolder, i + 1)));
                break;
            }
        }
        // Starts at 3, as the first table has already given 0, 1 and 2 and its position must not
        // have been moved by the release of the other.
        for (int i = kMessages / 2 + 1; i < kMessages; ++i) {
            SCOPED_TRACE(i);
            const ObjectPtr<IMessage> fromFirst = nextMessage(first.get());
            ASSERT_NE(fromFirst, nullptr);
            const MessageView a = viewOf(fromFirst.get());
            EXPECT_EQ(a.subject, u16(subjectOf(c.firstFolder, i)));
            EXPECT_EQ(a.body, u16(bodyOf(c.firstFolder, i)));
        }
        session->Logoff(0, 0, 0);
    }
}

}  // namespace
