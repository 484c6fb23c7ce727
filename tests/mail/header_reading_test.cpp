// Headers as real mail writes them, read as a tolerant mail reader reads them: encoded words
// split over several words, fields written twice, folds, addresses without brackets, dates
// in twelve-hour form or with the zone glued to the time, and headers without the blank line
// that should end them. The expected texts are worked out by hand from the bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail_fixture.h"
#include "platform/mailstore/message_file.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/message_headers.h"
#include "platform/mailtext/plain_headers.h"
#include "tests/support/text.h"

namespace {

using namespace platform;
using namespace platform::mailtext;
using testing_support::utf8;

// The facts a header gives, one line each: "subject [..]", "sender [..]", one "to|cc|bcc
// [name] [address]" per recipient.
std::string facts(const MessageHeaders& h) {
    // A missing field prints as "none" and an empty one as "[]", so an expected text can tell the
    // two apart.
    std::string text = "subject " + (h.hasSubject ? "[" + utf8(h.subject) + "]" : std::string("none"));
    text += "\nsender " + (h.hasSender ? "[" + utf8(h.sender) + "]" : std::string("none"));
    // The recipients keep the order they were read in, so an expected text pins their order and
    // number as well as their contents.
    for (const Recipient& r : h.recipients) {
        // A type other than MAPI_TO and MAPI_CC prints as "bcc", an unexpected value included.
        const char* type = r.type == MAPI_TO ? "to" : r.type == MAPI_CC ? "cc" : "bcc";
        // The line break goes before each recipient and none ends the text, so an expected text
        // must not end in one either. A recipient without a name shows "-" in the name's brackets.
        text += std::string("\n") + type + " [" + (r.hasName ? utf8(r.name) : std::string("-")) + "] [" +
                utf8(r.address) + "]";
    }
    return text;
}

// One header and the facts both readers must give for it. The header has to end with its own line
// break, or the one added to it would just end the last field and leave no blank line.
struct HeaderCase {
    const char* what;
    std::string header;    // field lines; the blank line is added
    std::string expected;  // facts()
};

// The expected texts are UTF-8. The split character shows why order matters in the reading: its
// three bytes E2 82 AC come from two encoded words, and neither word holds a whole character, so
// the bytes have to be joined before the charset is applied. Cases that expect "sender none" also
// check that no field is made up.
TEST(HeaderReading, SubjectsNamesAndAddressesAsAReaderShowsThem) {
    const HeaderCase cases[] = {
        {"adjacent encoded words are one text, the blank between them dropped",
         "Subject: =?UTF-8?B?R29vZA==?= =?UTF-8?B?IG1vcm5pbmc=?=\n", "subject [Good morning]\nsender none"},
        {"a character split across two words comes out whole",
         "Subject: =?UTF-8?B?4oI=?=\n =?UTF-8?B?rA==?= 5\n", "subject [\xE2\x82\xAC 5]\nsender none"},
        {"words of different charsets, folded between them",
         "Subject: =?ISO-8859-1?Q?caf=E9?=\n\t=?utf-8?q?_cr=C3=A8me?=\n", "subject [caf\xC3\xA9 cr\xC3\xA8me]\nsender none"},
        {"blanks between a word and plain text stay", "Subject: a =?UTF-8?Q?b?=  c\n", "subject [a b  c]\nsender none"},
        {"raw ISO-8859-1 bytes", "Subject: caf\xE9 latin\n", "subject [caf\xC3\xA9 latin]\nsender none"},
        {"the first Subject counts", "Subject: first\nX-Y: z\nSubject: second\n", "subject [first]\nsender none"},
        {"the first From counts", "From: one@x.org\nFrom: two@x.org\n", "subject none\nsender [one@x.org]"},
        {"a fold with a tab reads as one space", "Subject: tab\n\tfolded\n", "subject [tab folded]\nsender none"},
        {"CRLF folds with runs of blanks read as one space each",
         "Subject: sp  \r\n   folded  twice\r\n  again\r\n", "subject [sp folded  twice again]\nsender none"},
        {"a tab inside a line stays", "Subject: in\tline\n", "subject [in\tline]\nsender none"},
        {"an address after a name without brackets", "From: Jane Roe jane@example.org\n",
         "subject none\nsender [jane@example.org]"},
        {"the same among other mailboxes, in their order",
         "To: Ann <a@x.org>, Jane Roe jane@example.org, b@y.org\n",
         "subject none\nsender none\nto [Ann] [a@x.org]\nto [Jane Roe] [jane@example.org]\nto [-] [b@y.org]"},
        {"a display name of adjacent encoded words",
         "Cc: =?UTF-8?B?R29vZA==?= =?UTF-8?B?IG1vcm5pbmc=?= <g@x.org>\n",
         "subject none\nsender none\ncc [Good morning] [g@x.org]"},
        {"a quoted display name folded with a tab", "Bcc: \"Ann\n\tLee\" <a@x.org>\n",
         "subject none\nsender none\nbcc [Ann Lee] [a@x.org]"},
        {"a comma in a quoted name is no list separator",
         "To: \"Roe, Jane\" <j@x.org>, k@x.org\n", "subject none\nsender none\nto [Roe, Jane] [j@x.org]\nto [-] [k@x.org]"},
        {"a group keeps its members", "To: team: a@x.org, Jane Roe <j@x.org>;\n",
         "subject none\nsender none\nto [-] [a@x.org]\nto [Jane Roe] [j@x.org]"},
    };
    for (const HeaderCase& c : cases) {
        // In the CRLF case this puts a bare LF after the last CR LF, so that block has mixed line
        // ends.
        const std::string block = c.header + "\n";
        EXPECT_EQ(facts(readMessageHeadersFully(block)), c.expected) << c.what;
        // The light reader, where it takes a header, reads the same.
        MessageHeaders plain;
        // Refusing a header is allowed here and skips the check, so this loop alone would pass a
        // light reader that takes nothing; the next test pins a header it must take. The result
        // object is new for each case, so no recipients carry over from the one before.
        if (readPlainHeaders(block, plain)) {
            EXPECT_EQ(facts(plain), c.expected) << c.what << " (light reader)";
        }
    }
}

// The block mixes a fold by tab, a fold by two spaces and a fold after a comma in the recipient
// list. The first two read as one space each, and the third leaves no trace in the second address.
TEST(HeaderReading, TheLightReaderTakesFoldedPlainHeadersAndAgrees) {
    // Folds are the common case of long subjects: the light reader must read them itself.
    const std::string block = "From: a@x.org\nSubject: a long\n\tsubject\n  folded\nTo: Bob <b@x.org>,\n\tc@x.org\n\n";
    MessageHeaders plain;
    // Stops the test on a refusal, since the comparisons below would then run on headers that were
    // not read.
    ASSERT_TRUE(readPlainHeaders(block, plain));
    EXPECT_EQ(facts(plain), "subject [a long subject folded]\nsender [a@x.org]\nto [Bob] [b@x.org]\nto [-] [c@x.org]");
    // Also holds the two readers to each other, so a change to one that alters these facts fails
    // even if the text above is changed with it.
    EXPECT_EQ(facts(plain), facts(readMessageHeadersFully(block)));
}

// The fields are the moment in UTC, so the day can differ from the one in the text: 08:09:22 PM
// PST on 10 May is 20:09:22, and eight hours more give 04:09:22 on 11 May.
struct DateCase {
    const char* text;
    int year, month, day, hour, minute, second;  // UTC
};

TEST(HeaderReading, DatesAsWritten) {
    const DateCase cases[] = {
        {"Wed, 10 May 2006 06:09:22 PM -0400", 2006, 5, 10, 22, 9, 22},
        {"Wed, 10 May 2006 6:09:22 pm -0400", 2006, 5, 10, 22, 9, 22},
        {"10 May 2006 06:09:22 AM -0400", 2006, 5, 10, 10, 9, 22},
        {"10 May 2006 12:30 AM +0000", 2006, 5, 10, 0, 30, 0},
        {"10 May 2006 12:30 PM +0000", 2006, 5, 10, 12, 30, 0},
        {"Wed, 10 May 2006 00:01+0000", 2006, 5, 10, 0, 1, 0},
        {"Wed, 10 May 2006 18:09:22-0400", 2006, 5, 10, 22, 9, 22},
        {"Wed, 10 May 2006 08:09:22 -04:00", 2006, 5, 10, 12, 9, 22},
        {"Wed, 10 May 2006 08:09:22 EDT", 2006, 5, 10, 12, 9, 22},
        {"Wed, 10 May 2006 08:09:22 PM PST", 2006, 5, 11, 4, 9, 22},
        {"Wed, 10 May 2006 23:09:22 -0400 (EDT)", 2006, 5, 11, 3, 9, 22},
        {"Wed, 10 May 2006 8:09:22 +0130", 2006, 5, 10, 6, 39, 22},
        {"Wed, 10 May 2006 08:09:22", 2006, 5, 10, 8, 9, 22},
        // AM/PM with no comma after the day; zones of three digits are hours and minutes.
        {"Wed 29 May 2019 06:09:22 PM EDT", 2019, 5, 29, 22, 9, 22},
        {"Wed 29 May 2019 06:09:22 am -0400", 2019, 5, 29, 10, 9, 22},
        {"Wed, 29 May 2019 06:09:22 -600", 2019, 5, 29, 12, 9, 22},
        {"Wed, 29 May 2019 06:09:22 +530", 2019, 5, 29, 0, 39, 22},
        {"29 May 2019 06:09 PM +930", 2019, 5, 29, 8, 39, 0},
        {"Wed 29 May 2019 06:09:22 PM CEST", 2019, 5, 29, 18, 9, 22},  // a zone GMime knows not: UTC
        {"Wed 29 May 2019 06:12 PM (EDT)", 2019, 5, 29, 22, 12, 0},  // the zone in a comment, as GMime reads it
        // Military letters, with RFC 822's signs.
        {"Wed, 10 May 2006 08:00 I", 2006, 5, 9, 23, 0, 0},
        {"Wed, 10 May 2006 08:00 M", 2006, 5, 9, 20, 0, 0},
        {"Wed, 10 May 2006 08:00 N", 2006, 5, 10, 9, 0, 0},
        {"Wed, 10 May 2006 08:00 Y", 2006, 5, 10, 20, 0, 0},
    };
    for (const DateCase& c : cases) {
        FILETIME utc{};
        // A date that is refused ends the whole test here, so the cases after it are not tried in
        // that run.
        ASSERT_TRUE(headerDateTime(c.text, utc)) << c.text;
        EXPECT_EQ(utc.ticks, testing_support::fileTimeOf(c.year, c.month, c.day, c.hour, c.minute, c.second).ticks) << c.text;
    }
    // A twelve-hour time past 12 is no time; the reading must not make one up from half of it.
    FILETIME utc{};
    // Passes if the text is refused and also if it is read as some other time. What fails is 13
    // plus 12 hours, 25:30, carried over to 01:30 on 11 May. The call stands left of the && so
    // that utc is filled before it is compared.
    EXPECT_FALSE(headerDateTime("10 May 2006 13:30 PM +0000", utc) &&
                 utc.ticks == testing_support::fileTimeOf(2006, 5, 11, 1, 30, 0).ticks);
}

// The number is a count of bytes from the start of the file, with the blank line included where
// there is one, and also a byte order mark or an mbox separator line on top.
struct ExtentCase {
    const char* what;
    std::string bytes;
    std::size_t header;  // where the body starts
};

// In the first case 11 bytes of Subject line, 10 of From line and 1 for the blank line make 22.
// Without a blank line the body's first line is not counted: 11 and 10 make 21. The stray-line
// cases come in pairs: such a line stays in the header when fields and then a blank line follow
// it, but starts the body when either is lacking, as "Hi" does before "To: a@x" with no blank line
// after.
TEST(HeaderReading, WhereTheHeaderEnds) {
    const ExtentCase cases[] = {
        {"the blank line", "Subject: s\nFrom: a@x\n\nbody\n", 22},
        {"a CRLF blank line", "Subject: s\r\n\r\nbody\r\n", 14},
        {"a continuation stays in the header", "Subject: s\n folded: no field\n\nbody\n", 30},
        {"the first line that is no field", "Subject: s\nFrom: a@x\nHello there,\nmore\n", 21},
        {"a blank-led line opens no field but continues", "Subject: s\n\tmore\nbody text\n", 17},
        {"no header at all", "Hello there,\nSubject: not a header\n", 0},
        {"no header when the first line is a continuation", " indented\nSubject: s\n\nb\n", 0},
        {"an empty first line", "\nbody\n", 1},
        {"old mailers' blank before the colon", "Subject : s\n\nb\n", 13},
        {"the mbox separator on top", "From a@x Wed May 10 08:00:00 2006\nSubject: s\n\nb\n", 46},
        {"a header that runs to the end", "Subject: s\nFrom: a@x", 20},
        {"a byte order mark before the first field", "\xEF\xBB\xBFSubject: s\n\nb\n", 15},
        {"a byte order mark before plain text", "\xEF\xBB\xBFHello\n", 3},
        {"a fold that lost its indent, amid the fields", "X-Long: aaaa\nbbbbbbbb\nSubject: s\n\nb\n", 34},
        {"a stray line with blanks, amid the fields", "Received: x\nquite Delivered-To: y\nSubject: s\n\nb\n", 46},
        {"several stray lines", "A: 1\n__\n   cont\nB: 2\nzz\nC: 3\n\nb\n", 30},
        {"body text with a field-like line after it, no blank line", "Subject: s\nHello Bob,\nNote: x\nbye\n", 11},
        {"a one-word first body line before a blank line", "Subject: s\nHi,\n\nText\n", 11},
        {"a one-word line with no blank line after it", "Subject: s\nHi\nTo: a@x\n", 11},
        {"an empty file", "", 0},
    };
    for (const ExtentCase& c : cases) EXPECT_EQ(headerBlockSize(c.bytes), c.header) << c.what;
}

using testing_support::MailFolder;
using testing_support::MessageView;

std::string bodyOf(const MessageView& m) { return utf8(m.body); }

// The messages are looked up below by position, cur/01 at index 0 up to cur/06 at index 5, so a
// message added in between shifts the checks that follow.
TEST(HeaderReading, MessagesWithBrokenStructureAreReadWhole) {
    MailFolder mail;
    // Plain headers with the body straight after them.
    mail.add("s", "", "cur/01", "Subject: no blank line\nFrom: a@x.org\nDear all, needle here\n");
    // The same with a header the light readers leave to the full parser.
    mail.add("s", "", "cur/02",
             "Subject: =?UTF-8?Q?no_blank_line?=\nContent-Type: text/html\nFrom: a@x.org\n<p>needle <b>two</b></p>\n");
    // No header at all: plain text.
    mail.add("s", "", "cur/03", "just a note about a needle\nwith: a colon line\n");
    // The first Content-Type is the one the body is read by.
    mail.add("s", "", "cur/04", "Subject: twice\nContent-Type: text/plain\nContent-Type: text/html\n\n<b>needle</b>\n");
    // The message before with its two types swapped. Together they show that position decides and
    // not the type: there the tags must stay in the text, here they must be gone.
    mail.add("s", "", "cur/05", "Subject: twice\nContent-Type: text/html\nContent-Type: text/plain\n\n<b>needle</b>\n");
    // A stray line amid the fields (a broken relay's) does not end the header.
    mail.add("s", "", "cur/06",
             "Received: by x\nquite Delivered-To: a@x.org\nFrom: \"A\" <a@x.org>\nSubject: after the stray line\n"
             "Content-Type: text/html\n\n<p>needle</p>\n");
    const std::vector<MessageView> messages = testing_support::readAllMessages();
    // The lines below index up to 5, so a wrong number has to stop the test before them.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(utf8(messages[5].subject), "after the stray line");
    EXPECT_EQ(utf8(messages[5].sender), "a@x.org");
    // No tag left means that the Content-Type after the stray line was honoured. Had the header
    // ended at that line, the fields below it would have become body text.
    EXPECT_EQ(bodyOf(messages[5]).find('<'), std::string::npos) << bodyOf(messages[5]);
    EXPECT_NE(bodyOf(messages[5]).find("needle"), std::string::npos) << bodyOf(messages[5]);
    EXPECT_EQ(utf8(messages[0].subject), "no blank line");
    EXPECT_EQ(utf8(messages[0].sender), "a@x.org");
    EXPECT_EQ(bodyOf(messages[0]), "Dear all, needle here\n");
    EXPECT_EQ(utf8(messages[1].subject), "no blank line");
    EXPECT_EQ(utf8(messages[1].sender), "a@x.org");
    // A search and not a whole comparison, so line breaks that the HTML reading may put around the
    // paragraph do not matter. It does require that the bold tag adds nothing between the two
    // words.
    EXPECT_NE(bodyOf(messages[1]).find("needle two"), std::string::npos) << bodyOf(messages[1]);
    // Its second line looks like a field, but the first line has already ended the header at size
    // 0, so both lines are body.
    EXPECT_FALSE(messages[2].hasSubject);
    EXPECT_EQ(bodyOf(messages[2]), "just a note about a needle\nwith: a colon line\n");
    EXPECT_EQ(bodyOf(messages[3]), "<b>needle</b>\n");
    EXPECT_EQ(bodyOf(messages[4]).find('<'), std::string::npos) << bodyOf(messages[4]);
    EXPECT_NE(bodyOf(messages[4]).find("needle"), std::string::npos) << bodyOf(messages[4]);
}

TEST(HeaderReading, LargeMessagesAreRepairedTooBeforeTheParserReadsThem) {
    // Larger than a message file is ever read into memory: the parser reads it from the file.
    const std::string attachment(400 * 1024, 'A');
    // The 409600 letters are a whole number of base64 quartets, so the attachment is well formed
    // and the body's text is the first part alone.
    const std::string multipart =
        "--B\nContent-Type: text/plain\n\nthe needle text\n--B\nContent-Type: application/octet-stream\n"
        "Content-Transfer-Encoding: base64\n\n" + attachment + "\n--B--\n";
    MailFolder mail;
    // If the second Content-Type counted, the message would be plain text and its boundary lines
    // and attachment would show in the body.
    mail.add("s", "", "cur/01",
             "Subject: big\nContent-Type: multipart/mixed; boundary=B\nContent-Type: text/plain\n\n" + multipart);
    // Here the same letters are body text, straight after a header that no blank line ends.
    mail.add("s", "", "cur/02", "Subject: big, no blank line\nFrom: a@x.org\nthe needle text\n" + attachment + "\n");
    const std::vector<MessageView> messages = testing_support::readAllMessages();
    ASSERT_EQ(messages.size(), 2u);
    // Asking for 40 characters and getting these 15 shows that the body ends there, since a longer
    // one would give more. The next check cuts at 20: the 15, a line break and four letters of the
    // long run.
    EXPECT_EQ(bodyOf(messages[0]).substr(0, 40), "the needle text");  // not the whole multipart
    EXPECT_EQ(bodyOf(messages[1]).substr(0, 20), "the needle text\nAAAA");
}

// A missing blank line is put in where the body starts, so a message without a header gets it in
// front. Of the repeated fields the first stays in place and later ones go with their folded
// lines, whatever their letter case and even with a blank before the colon. Unrelated fields such
// as X keep their place.
TEST(HeaderReading, TheParserIsHandedTheHeaderTheReaderSees) {
    struct Case {
        const char* what;
        std::string bytes, expected;
    };
    const Case cases[] = {
        {"a whole header is handed on as it is", "Content-Type: text/html\n\nb\n", "Content-Type: text/html\n\nb\n"},
        {"a blank line where the body starts", "Subject: s\nbody\n", "Subject: s\n\nbody\n"},
        {"no header", "body\n", "\nbody\n"},
        {"later Content-Type and Content-Transfer-Encoding left out, continuations too",
         "Content-Type: text/plain\nContent-Transfer-Encoding: 8bit\ncontent-type: text/html;\n charset=x\n"
         "X: y\nCONTENT-TRANSFER-ENCODING : base64\n\nb\n",
         "Content-Type: text/plain\nContent-Transfer-Encoding: 8bit\nX: y\n\nb\n"},
        {"a header that runs to the end gets its blank line", "Subject: s", "Subject: s\n\n"},
    };
    for (const Case& c : cases) {
        // Declared anew for each case and alive until the result has been made into a string of
        // its own, so the comparison does not hang on how the call uses it.
        std::string copy;
        EXPECT_EQ(std::string(messageForParser(c.bytes, copy)), c.expected) << c.what;
    }
}

}  // namespace
