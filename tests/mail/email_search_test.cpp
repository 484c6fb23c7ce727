// The email search through real Maildirs: which stores and fields are searched, how the
// flags, the date filter and letter case decide, and what a hit records.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "search_fixture.h"
#include "tests/support/text.h"

namespace {

using namespace testing_support;
using namespace quarrix;

// The fixed recipient gives the tests of the recipient field something to find. The default date
// suits tests that don't look at the date.
std::string message(const std::string& subject, const std::string& from, const std::string& body,
                    const std::string& date = "Wed, 10 May 2006 08:00:00 +0000") {
    return mailText({"From: " + from, "To: someone@example.com", "Subject: " + subject, "Date: " + date}, body);
}

// SMSX is listed, so the whole store name has to match and not just its beginning. The hits come
// in store order, with Mail before SMSX, although SMSX was added first.
TEST_F(EmailSearchTest, StoreNamedSmsIsPassedOverWhateverItsCase) {
    for (const char* name : {"SMS", "sms", "Sms"}) {
        mail.add(name, "", std::string("cur/1.") + name, message(std::string("budget in ") + name, "a@x.org", "b\n"));
    }
    mail.add("SMSX", "", "cur/1.x", message("budget in SMSX", "a@x.org", "b\n"));
    mail.add("Mail", ".Sent", "cur/1.x", message("budget in Mail", "a@x.org", "b\n"));
    EXPECT_EQ(search(u"budget"), (Subjects{u"budget in Mail", u"budget in SMSX"}));
}

TEST_F(EmailSearchTest, UnsentFromMeMessageIsFoundOnlyThroughItsBody) {
    mail.add("s", ".Drafts", "cur/1.x:2,", message("budget plan", "boss@budget.org", "the budget numbers\n"));
    mail.add("s", ".Drafts", "cur/2.x:2,", message("budget only in subject", "boss@budget.org", "other\n"));
    mail.add("s", ".Drafts", "cur/3.x:2,S", message("read draft budget", "boss@x.org", "other\n"));
    searchOptions.mailContent = 1;
    EXPECT_EQ(search(u"budget"), (Subjects{u"", u"read draft budget"}));
    EXPECT_EQ(textLength(messageHits[0].sender), 0u);
    EXPECT_EQ(textLength(messageHits[1].sender), 10u);
}

// With only the sender flag set, the display name Budget Office gives no hit, while part of the
// address does. The hit also stores the bare address.
TEST_F(EmailSearchTest, SenderIsMatchedByAddressOnly) {
    mail.add("s", "", "cur/1.x", message("s1", "Budget Office <office@example.com>", "b\n"));
    onlyFields(1, 0, 0, 0);
    EXPECT_TRUE(search(u"budget").empty());
    EXPECT_EQ(search(u"office@"), (Subjects{u"s1"}));
    EXPECT_EQ(std::u16string(messageHits[0].sender), u"office@example.com");
}

TEST_F(EmailSearchTest, RecipientsAreJoinedWithoutSeparators) {
    mail.add("s", "", "cur/1.x", mailText({"From: a@x.org", "To: Ann Lee <ann@x.com>, bob@y.com", "Subject: s1"}, "b\n"));
    onlyFields(0, 1, 0, 0);
    for (const char16_t* query : {u"Leeann@", u"x.combob@", u"ANN LEE"}) {
        SCOPED_TRACE(std::string(query, query + textLength(query)));
        EXPECT_EQ(search(query), (Subjects{u"s1"}));
    }
    EXPECT_TRUE(search(u"x.com, bob").empty());
}

TEST_F(EmailSearchTest, FieldFlagsCountOnlyWhenExactlyOne) {
    mail.add("s", "", "cur/1.x", message("subject-hit", "sender-hit@x.org", "body-hit\n"));
    struct Case {
        int sender, recipients, subject, content;
        const char16_t* query;
        bool found;
    };
    // The cases come in pairs. In the second of each pair the field holding the word has its flag
    // at 2 or 0 while the other three are 1, so the miss is due to that flag alone.
    const Case cases[] = {
        {1, 0, 0, 0, u"sender-hit", true},   {2, 1, 1, 1, u"sender-hit", false},
        {0, 0, 1, 0, u"subject-hit", true},  {1, 1, 2, 1, u"subject-hit", false},
        {0, 0, 0, 1, u"body-hit", true},     {1, 1, 1, 0, u"body-hit", false},
        {0, 1, 0, 0, u"someone@", true},     {1, 2, 1, 1, u"someone@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query, c.query + textLength(c.query)) + " " + std::to_string(c.sender) +
                     std::to_string(c.recipients) + std::to_string(c.subject) + std::to_string(c.content));
        onlyFields(c.sender, c.recipients, c.subject, c.content);
        EXPECT_EQ(search(c.query).size(), c.found ? 1u : 0u);
    }
}

// The chosen day is 10 May 2006. The third message is dated 11 May 01:59 at +0200, which is 10 May
// 23:59 UTC, so it counts as delivered on the 10th.
TEST_F(EmailSearchTest, DateFilterOnTheDayOfDelivery) {
    mail.add("s", "", "cur/1.x", message("day", "a@x.org", "b\n", "Wed, 10 May 2006 23:59:00 +0000"));
    mail.add("s", "", "cur/2.x", message("next", "a@x.org", "b\n", "Thu, 11 May 2006 00:00:00 +0000"));
    mail.add("s", "", "cur/3.x", message("offset day", "a@x.org", "b\n", "Thu, 11 May 2006 01:59:00 +0200"));
    // SYSTEMTIME puts the day of the week between month and day: the 3 is Wednesday and the 10 is
    // the day.
    searchOptions.mailDate = platform::SYSTEMTIME{2006, 5, 3, 10, 0, 0, 0, 0};
    struct Case {
        DateMode mode;
        Subjects expected;
    };
    // Before includes the chosen day itself, so 23:59 on the 10th is found, and After begins at
    // midnight of the 11th. NoDate lets every message through, while NotChosen and a value outside
    // the enumeration let none through.
    const Case cases[] = {
        {DateMode::Before, {u"day", u"offset day"}},
        {DateMode::After, {u"next"}},
        {DateMode::NoDate, {u"day", u"next", u"offset day"}},
        {DateMode::NotChosen, {}},
        {static_cast<DateMode>(7), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        searchOptions.mailDateMode = c.mode;
        EXPECT_EQ(search(u"a@x"), c.expected);
    }
    // The loop leaves the mode at its last, unknown value, which finds nothing, so it is set again
    // before the time text is checked.
    searchOptions.mailDateMode = DateMode::NoDate;
    search(u"a@x");
    EXPECT_EQ(std::u16string(messageDetails[0].timeText), u"5/10/2006  23:59:0");
}

TEST_F(EmailSearchTest, DateFilterUsesTheDeviceLocalDay) {
    // 11 May 2006 01:30 UTC is still 10 May in New York.
    mail.add("s", "", "cur/1.x", message("late", "a@x.org", "b\n", "Thu, 11 May 2006 01:30:00 +0000"));
    searchOptions.mailDate = platform::SYSTEMTIME{2006, 5, 3, 10, 0, 0, 0, 0};
    searchOptions.mailDateMode = DateMode::Before;
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // The results are held in locals so that the time zone is back to UTC before anything is
    // checked. A failing check then can't leave New York time to later tests.
    const Subjects inNewYork = search(u"a@x");
    // The text is copied because a later search fills messageDetails anew. New York is four hours
    // behind UTC in May, so 01:30 on the 11th reads 21:30 on the 10th.
    const std::u16string timeText = inNewYork.empty() ? u"" : messageDetails[0].timeText;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(inNewYork, (Subjects{u"late"}));
    EXPECT_EQ(timeText, u"5/10/2006  21:30:0");
    // Back in UTC the same message falls on 11 May, which is past the chosen day, so the unchanged
    // filter drops it.
    EXPECT_TRUE(search(u"a@x").empty());
}

TEST_F(EmailSearchTest, LetterCaseOfTheBody) {
    mail.add("s", "", "cur/1.x", message("s1", "a@x.org", "xx abc yy\n"));
    onlyFields(0, 0, 0, 1);
    struct Case {
        int matchCase;
        const char16_t* query;
        bool found;
    };
    // The body holds abc. ABC finds it only while case is ignored, and with case matched the query
    // has to be abc itself.
    for (const Case& c : {Case{0, u"ABC", true}, Case{1, u"ABC", false}, Case{1, u"abc", true}}) {
        SCOPED_TRACE(c.matchCase);
        searchOptions.matchCase = c.matchCase;
        EXPECT_EQ(search(c.query).size(), c.found ? 1u : 0u);
    }
}

// Letters outside ASCII follow the simple upper-case mapping too, in the body as everywhere:
// a long s is an S, and the terminator-free runs of a long body are tested in every block.
TEST_F(EmailSearchTest, LetterCaseOfTheBodyBeyondAscii) {
    // 5000 units are 10000 bytes, so the words lie well beyond the first block read but still
    // inside the part of the body that is searched. The filler after them makes the body go on
    // past the words.
    const std::string filler(5000, '-');
    // The string is split after \x9F because the e that follows would otherwise be taken as
    // another hex digit of the escape.
    mail.add("s", "", "cur/1.x",
             mailText({"From: a@x.org", "Subject: s1", "Content-Type: text/plain; charset=utf-8"},
                      filler + "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\x96LN, \xC5\xBFtop " + filler + "\n"));
    onlyFields(0, 0, 0, 1);
    struct Case {
        int matchCase;
        const char16_t* query;
        bool found;
    };
    // With case ignored, ö and Ö meet in upper case, and the long s of the body becomes S, so STOP
    // is found. With case matched, stop misses because the body has the long s there. The query
    // kölm is a near miss that must fail in its last letter.
    const Case cases[] = {
        {0, u"köln", true},  {1, u"köln", false}, {1, u"KÖLN", true},
        {0, u"GRÜSSE", false},  // ß has no one-unit upper-case form
        {0, u"grüße", true}, {0, u"STOP", true}, {1, u"stop", false}, {0, u"kölm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.query) + (c.matchCase != 0 ? " (match case)" : ""));
        searchOptions.matchCase = c.matchCase;
        EXPECT_EQ(search(c.query).size(), c.found ? 1u : 0u);
    }
}

// The query is in lower case and matching ignores case, yet the hit keeps the capitals of the
// message and not a folded copy.
TEST_F(EmailSearchTest, HitKeepsTheTextsAsStored) {
    mail.add("s", "", "cur/1.x", message("Budget Review", "Boss@Example.com", "b\n"));
    EXPECT_EQ(search(u"budget"), (Subjects{u"Budget Review"}));
    EXPECT_EQ(std::u16string(messageHits[0].sender), u"Boss@Example.com");
    EXPECT_NE(messageHits[0].message, nullptr);
    // This one is an ASSERT because the next line reads through the pointer.
    ASSERT_NE(messageHits[0].entryId, nullptr);
    EXPECT_EQ(messageHits[0].entryId->ulPropTag, platform::PR_ENTRYID);
}

// Sender, recipient, subject and body all contain the word, and the body is switched on here so
// that all four can match.
TEST_F(EmailSearchTest, MessageMatchingEveryFieldIsListedOnce) {
    mail.add("s", "", "cur/1.x", mailText({"From: kiwi@x.org", "To: kiwi@y.org", "Subject: kiwi"}, "kiwi\n"));
    searchOptions.mailContent = 1;
    EXPECT_EQ(search(u"kiwi"), (Subjects{u"kiwi"}));
}

TEST_F(EmailSearchTest, BodyIsSearchedOnlyAsFarAsNineteenReads) {
    // 19 reads of 1023 bytes hold 9718 whole units.
    struct Case {
        std::size_t needleStart;
        bool found;
    };
    // 19 * 1023 is 19437 bytes, or 9718 units and one odd byte. The six letters starting at 9712
    // end exactly at 9718 and are found; starting at 9713 they lose their last letter.
    for (const Case& c : {Case{9712, true}, Case{9713, false}, Case{12000, false}}) {
        SCOPED_TRACE(c.needleStart);
        MailFolder fresh;
        std::string body(c.needleStart, 'a');
        body += "NEEDLE";
        // The tail keeps the body longer than the part searched, so the limit on reads decides and
        // not the end of the message.
        body += std::string(20000, 'b');
        fresh.add("s", "", "cur/1.x", message("long", "a@x.org", body));
        onlyFields(0, 0, 0, 1);
        EXPECT_EQ(search(u"NEEDLE").size(), c.found ? 1u : 0u);
    }
}

TEST_F(EmailSearchTest, TwoHundredAndFirstHitIsNotListed) {
    for (int i = 1; i <= 201; ++i) {
        char name[16];
        // The number is padded with zeros so that the order of the file names is also the order of
        // the numbers. Otherwise m10 would come before m2, and the last hit checked below would be
        // another one.
        std::snprintf(name, sizeof name, "m%04d", i);
        mail.add("s", "", std::string("cur/") + name, message(name, "a@x.org", "b\n"));
    }
    // The list stops at 200 and keeps the earliest hits: m0201 is the one left out, and nothing
    // already listed is replaced.
    const Subjects hits = search(u"a@x");
    ASSERT_EQ(hits.size(), 200u);
    EXPECT_EQ(messageHitCount, 200);
    EXPECT_EQ(hits.front(), u"m0001");
    EXPECT_EQ(hits.back(), u"m0200");
}

// A missing subject header and an empty one give the same result. The match on the sender is
// enough to list the message.
TEST_F(EmailSearchTest, MessageWithoutSubjectIsListedWithAnEmptyOne) {
    mail.add("s", "", "cur/1.x", mailText({"From: a@x.org"}, "b\n"));
    mail.add("s", "", "cur/2.x", mailText({"From: a@x.org", "Subject:"}, "b\n"));
    EXPECT_EQ(search(u"a@x"), (Subjects{u"", u""}));
}

// The subject has 100 characters and the sender 96, and both are kept to 79. The domain starts at
// index 90, so it is gone before the fields are compared.
TEST_F(EmailSearchTest, LongSenderAndSubjectAreCutAtTheirWidth) {
    const std::string subject(100, 's');
    const std::string sender = std::string(90, 'a') + "@x.org";
    mail.add("s", "", "cur/1.x", message(subject, sender, "b\n"));
    // The field tests see what fits the width too: the domain is past it.
    onlyFields(1, 0, 0, 0);
    EXPECT_TRUE(search(u"@x.org").empty());
    ASSERT_EQ(search(u"aaaa").size(), 1u);
    EXPECT_EQ(textLength(messageHits[0].subject), 79u);
    EXPECT_EQ(textLength(messageHits[0].sender), 79u);
}

TEST_F(EmailSearchTest, RepeatedSearchesGiveBackEarlierHits) {
    mail.add("s", "", "cur/1.x", message("s1", "a@x.org", "b\n"));
    // Leak checking at exit catches a message object of an earlier search that is never released.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(search(u"a@x").size(), 1u);
}

TEST_F(EmailSearchTest, QueryIsUpperCasedInPlaceWhenCaseIsIgnored) {
    mail.add("s", "", "cur/1.x", message("s1", "a@x.org", "b\n"));
    // The query has to be a writable array, since the search changes the caller's text. Only the
    // letters change; the @ stays as it is.
    char16_t query[30] = u"a@x";
    searchMessages(query);
    EXPECT_EQ(std::u16string(query), u"A@X");
}

// Bytes this process has read through read system calls so far, every thread's.
uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    // Each line holds a name with its colon attached and a number, so the name is compared as
    // "rchar:".
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

// A message far larger than the part of its body a search reads: found by a word in its first
// lines, and read no further than that needs (an mbox file is read through once all the same,
// to split it at its From lines). The messages after it are searched as ever.
TEST_F(EmailSearchTest, ALargeMessageIsReadOnlyAsFarAsItsBodyIsSearched) {
    // The word stands in the first line only, so the search can find it without reading the
    // roughly six million characters that follow.
    std::string text = "the zanzibar report\n";
    while (text.size() < 6000000) text += "nothing to see in this line of a very long message\n";
    // In the multipart message the long text is the first part and an image follows, so the text
    // has to be found without reading on to the closing boundary.
    const struct {
        const char16_t* subject;
        std::string text;
    } large[] = {
        {u"large", message("large", "a@x.org", text)},
        {u"large multipart",
         mailText({"From: a@x.org", "Subject: large multipart", "Content-Type: multipart/mixed; boundary=b"},
                  "--b\nContent-Type: text/plain\n\n" + text + "--b\nContent-Type: image/png\n\nxx\n--b--\n")},
    };
    const std::string after = message("after", "a@x.org", "zanzibar again\n");
    onlyFields(0, 0, 0, 1);
    for (const auto& [subject, big] : large) {
        for (const bool mbox : {false, true}) {
            SCOPED_TRACE(mbox ? "mbox" : "Maildir");
            MailFolder folder;
            if (mbox) {
                // In the mbox case both messages share one file, each under its own From line, and
                // the blank line before the second From line separates them.
                const std::string fromLine = "From - Wed May 10 12:00:00 2006\n";
                folder.add("s", "", "Inbox", fromLine + big + "\n" + fromLine + after);
            } else {
                folder.add("s", "", "cur/1.x", big);
                folder.add("s", "", "cur/2.x", after);
            }
            // The counter covers the whole process since its start, so only the difference around
            // the search tells what the search read.
            const uint64_t before = bytesReadSoFar();
            EXPECT_EQ(search(u"zanzibar"), (Subjects{subject, u"after"}));
            const uint64_t read = bytesReadSoFar() - before;
            // A Maildir search may read a million bytes, far less than the large file holds. An
            // mbox gets the size of the large message on top for the one pass that splits it; a
            // second full pass would go over the limit.
            EXPECT_LT(read, (mbox ? big.size() : 0) + 1000000);
            // The hits are released while their folder still exists, since the folder goes at the
            // end of this round.
            releaseMessageHits();
        }
    }
}

}  // namespace
