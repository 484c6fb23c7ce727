// The light readers of plain messages against the full MIME parser: whenever the light
// header reader or the in-memory body decoder takes a message, it must give exactly what
// the full parser gives, and the plain forms that most mail uses must not be left to it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/header_fields.h"
#include "platform/mailtext/message_headers.h"
#include "platform/mailtext/plain_headers.h"
#include "platform/owners.h"
#include "tests/mail/mail_fixture.h"
#include "tests/support/text.h"

namespace {

using namespace platform;
using namespace platform::mailtext;

// One line per fact, so that a difference shows which fact differs.
std::string describe(const MessageHeaders& h) {
    // The brackets keep a subject that is present but empty, "[]", apart from a missing one,
    // "none", and make blanks at either end visible.
    std::string text = "subject " + (h.hasSubject ? "[" + testing_support::utf8(h.subject) + "]" : std::string("none"));
    text += "\nsender " + (h.hasSender ? "[" + testing_support::utf8(h.sender) + "]" : std::string("none"));
    // Recipients are written in list order, so two readers that find the same people in a
    // different order still differ. A missing name gives " -", an empty one " []".
    for (const Recipient& r : h.recipients)
        text += "\nrecipient " + std::to_string(r.type) + (r.hasName ? " [" + testing_support::utf8(r.name) + "]" : " -") +
                " [" + testing_support::utf8(r.address) + "]";
    // The raw tick count is compared, so a difference below one second shows too, and a time of 0
    // stays apart from "none".
    text += "\ntime " + (h.hasTime ? std::to_string(h.deliveryTime.ticks) : std::string("none"));
    return text;
}

// Whether the light reader took the header, and then that it agrees with the full parser.
bool agreesWhenTaken(const std::string& block) {
    MessageHeaders plain;
    // False means that the light reader declined, which is no failure by itself. A disagreement is
    // reported by the non-fatal EXPECT_EQ and the result is still true, so callers count that
    // header as taken.
    if (!readPlainHeaders(block, plain)) return false;
    EXPECT_EQ(describe(plain), describe(readMessageHeadersFully(block))) << block;
    return true;
}

TEST(PlainHeaders, PlainFormsAreReadAsTheFullParserReadsThem) {
    // Where several stamps compete, they name different moments, so a wrong choice shows: the
    // first Received is 07:30 UTC on 11 May, the third, folded over three lines, 07:00 UTC, and
    // the Date 08:00 UTC a day earlier. The Date of 01:59 +0200 on 11 May falls on 10 May in UTC,
    // at 23:59.
    const std::vector<std::string> taken = {
        "From: a@example.com\n\n",
        "From: Ann <ann@example.com>\nTo: Bob Jones <bob@example.com>, carol@example.org,,\n"
        "Cc: \"Dan D\" <dan@example.com>\nBcc: <eve@example.com>\nSubject: Lunch   at  noon \n"
        "Date: Wed, 10 May 2006 08:00:00 +0000\n\n",
        "subject: folded\n  over\tthree\n lines\nTO: x@y\nX-Other: (anything: goes; here)\n\n",
        "Subject:\nFrom: \"  Spaced  \" <s@example.com>\n\n",
        "Received: from a by b; Thu, 11 May 2006 09:30:00 +0200\nReceived: by c; garbage\n"
        "Received: by d;\n Thu, 11 May 2006\n 07:00:00 +0000\nDate: Wed, 10 May 2006 08:00:00 +0000\n\n",
        "Received: no stamp at all\nDate: Thu, 11 May 2006 01:59:00 +0200\n\n",
        "Date: the day after tomorrow\n\n",
        "Date: Thu, 1 Jan 1970 00:00:00 +0000\n\n",
        "To: o'brien+tag@example.com, {x}@example.com, a.b.c@d.e.f\n\n",
        // Encoded words in a subject, and display names written only as encoded words.
        "Subject: =?UTF-8?B?Q2Fmw6k=?=\n\n",
        "Subject: Re: =?ISO-8859-1?Q?Gr=FC=DFe?= aus =?utf-8?q?K=C3=B6ln?=\n\n",
        "Subject: =?UTF-8?Q?a?= =?UTF-8?Q?b?=  =?x-unknown?Q?c?= =?bad\n\n",
        "From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <jm@example.de>\n\n",
        "From: =?ISO-8859-2?Q?=A3ukasz?= <l@example.pl>\nTo: =?KOI8-R?B?8NLJ18XU?= <p@example.ru>, b@x.org\n\n",
        "To: =?UTF-8?Q?Ann?= =?UTF-8?Q?_Lee?= <ann@x.org>, =?utf-8?b?w4lsb2TDqWU=?= <e@x.org>\n\n",
        "Cc: =?UTF-8?Q?=E2=82=AC_and_=C3=A9?= <euro@x.org>\n\n",
        "From: =?UTF-8?Q?=FF?= <j@x.org>\n\n",  // not UTF-8 after all: read as ISO-8859-1
        "From: =?UTF-8?Q?a=00b?= <j@x.org>\n\n",  // the NUL dropped by both
    };
    // Two checks in one: the helper compares the contents, and EXPECT_TRUE fails when a listed
    // form is declined, even though the full parser could still read it.
    for (const std::string& block : taken) EXPECT_TRUE(agreesWhenTaken(block)) << block;

    // Forms whose meaning takes the full parser.
    const std::vector<std::string> declined = {
        "Subject: caf\xC3\xA9\n\n",
        // Names whose decoded text the address parser could read otherwise, encoded words
        // beside plain words or in quotes, and encoded words in an address.
        "From: =?UTF-8?Q?Roe=2C_Jane?= <j@x.org>\n\n",
        "From: =?UTF-8?Q?=22Jane=22?= <j@x.org>\n\n",
        "From: =?UTF-8?Q?_Jane?= <j@x.org>\n\n",
        "From: =?UTF-8?Q?Jane__Roe?= <j@x.org>\n\n",
        "From: =?UTF-8?Q?=3D=3Fx=3F?= <j@x.org>\n\n",
        "From: =?UTF-8?Q?J=C3=BCrgen?= Roe <j@x.org>\n\n",
        "From: \"=?UTF-8?Q?J=C3=BCrgen?=\" <j@x.org>\n\n",
        "From: =?x?q?y?=@example.org\n\n",
        "From: Jane <=?x?q?y?=@example.org>\n\n",
        "Subject: a\nSubject: b\n\n",
        "To: a@x.org\nTo: b@x.org\n\n",
        "To: team: a@x.org, b@x.org;\n\n",
        "To: a@x.org (comment)\n\n",
        "To: \"Smith, Ann\" <ann@x.org>\n\n",
        "To: \"quote \\\" inside\" <q@x.org>\n\n",
        "To: Bob  Jones <bob@x.org>\n\n",
        "To: Bob.Jones <bob@x.org>\n\n",
        "To: a..b@x.org\n\n",
        "From: a@xn--bcher-kva.example\n\n",  // the parser shows a punycode domain in Unicode
        "Subject: crlf\r\n\r\n",
        "From a@x.org Wed May 10 08:00:00 2006\nSubject: mbox line\n\n",
        " folded first line\nSubject: s\n\n",
        "Subject: no blank line at the end\n",
        "Subject: s\nno colon here\n\n",
    };
    // Here only the refusal is checked, and the full parser is not asked. A light reader extended
    // to take one of these forms fails here even if it reads it correctly; the case then belongs
    // in the list above, where agreement is checked.
    for (const std::string& block : declined) {
        MessageHeaders plain;
        EXPECT_FALSE(readPlainHeaders(block, plain)) << block;
    }
}

// Headers built from pieces that sit on the edges of the plain forms.
std::string randomHeader(std::mt19937& random) {
    // The encoded names include a pair split by one blank and by two, one that ends in an encoded
    // blank, and "=C3", the first byte of a two-byte UTF-8 character without its second.
    const std::vector<std::string> names = {"Ann", "Bob Jones", "\"Ann\"", "\"  Bob  \"", "\"\"", "O'Neil", "A.B",
                                            "x", "Ann  Lee", "\"a,b\"", "=?utf-8?q?x?=", "",
                                            "=?UTF-8?Q?J=C3=BCrgen?= =?UTF-8?Q?_Roe?=", "=?iso-8859-1?q?=E9?=",
                                            "=?UTF-8?B?w6k=?=  =?UTF-8?Q?x?=", "=?UTF-8?Q?a_?=", "=?utf-8?q?=C3?="};
    const std::vector<std::string> addresses = {"a@b.c", "x.y@z", "bob", "a+b@c-d.e", "a..b@c", ".a@b", "a@b.",
                                                "a@@b", "A@B.C", "a@b c", "a b@c", "{}@x"};
    // "\n " folds the line without ending the field, because the next line begins with a blank.
    // The gaps with a comma put empty entries in a list or split a name from its address.
    const std::vector<std::string> gaps = {"", " ", "  ", "\t", "\n ", ",", " , "};
    // Each call advances the one shared engine. The remainder is a valid index only because no
    // list here is empty.
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::string block;
    for (const char* field : {"From", "To", "Cc"}) {
        // Each address field is left out about one time in four and appears at most once, since a
        // repeated field is a form the light reader declines.
        if (random() % 4 == 0) continue;
        block += std::string(field) + ":" + pick(gaps);
        // One to three entries, for From as well as for To and Cc.
        const int count = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i) {
            if (i > 0) block += ",";
            block += pick(gaps);
            const std::string name = pick(names);
            block += random() % 3 == 0 ? pick(addresses) : name + pick(gaps) + "<" + pick(addresses) + ">";
            block += pick(gaps);
        }
        block += "\n";
    }
    // "=?x" opens like an encoded word but is none, and "a:b;c" puts a second colon and a
    // semicolon into the value.
    const std::vector<std::string> subjects = {"plain", " two  words ", "tab\there", "fold\n over", "", "=?x", "a:b;c",
                                               "=?UTF-8?Q?=C3=A9t=C3=A9?= =?UTF-8?Q?_x?=", " =?utf-8?b?w6k=?= x "};
    if (random() % 3 != 0) block += "Subject:" + pick(subjects) + "\n";
    const std::vector<std::string> dates = {"Wed, 10 May 2006 08:00:00 +0000", "10 May 2006 08:00 -0130", "garbage",
                                            "Thu, 11 May 2006\n 07:00:00 GMT", ""};
    // Received and Date are drawn independently, so a header may carry both, either or neither,
    // and a usable date in one may stand beside "garbage" or nothing in the other.
    if (random() % 2 == 0) block += "Received: from x;" + pick(dates) + "\n";
    if (random() % 2 == 0) block += "Date: " + pick(dates) + "\n";
    // The added newline makes the blank line that ends the header. With every field left out, the
    // whole block is this one newline.
    return block + "\n";
}

TEST(PlainHeaders, EdgesOfThePlainFormsAgreeWithTheFullParser) {
    // The fixed seed gives the same engine output on every run, so a header that fails comes back
    // when the same build runs again.
    std::mt19937 random(20060510);
    int taken = 0;
    for (int i = 0; i < 3000; ++i) {
        // For a block of just "\n" the check below still lets it through: find returns npos, and 1
        // - 2 wraps round to that same value.
        const std::string block = randomHeader(random);
        // A header with folds where a line would end would be no header at all.
        if (block.find("\n\n") != block.size() - 2) continue;
        if (agreesWhenTaken(block)) ++taken;
    }
    EXPECT_GT(taken, 50);  // the edges are really exercised, not all declined
}

// The date, or "none", as one reader reads it.
template <typename Reader>
std::string dateOf(Reader reader, const std::string& text) {
    // When the reader fails, utc is ignored and the result is "none", so two readers agree on a
    // bad date by both refusing it.
    FILETIME utc{};
    return reader(text.c_str(), utc) ? std::to_string(utc.ticks) : "none";
}

TEST(PlainDates, CommonDatesAreReadAsTheFullParserReadsThem) {
    // Several zones move the date over a boundary: 29 Feb 2008 23:59:59 -1130 is 1 March 11:29:59
    // UTC, and 1 Jan 2024 00:00 +1200 is noon on 31 December 2023. 1 Jan 1970 is zero seconds in
    // Unix time, a real date that must not turn into a refusal.
    const std::vector<std::string> dates = {
        "Wed, 10 May 2006 08:00:00 +0000", " Thu, 11 May 2006 01:59:00 +0200", "1 Jan 1970 00:00:00 +0000",
        "29 Feb 2008 23:59:59 -1130",      "Sun, 31 Dec 2006 12:00 -0000",     "Mon, 1 Jan 2024 00:00:00 +1200",
        // Left to GMime: its own readings of odd forms must come out the same through the fast path's door.
        "29 Feb 2007 10:00:00 +0000", "10 May 06 08:00:00 +0000", "10 May 2006 08:00:00 GMT", "10 may 2006 08:00 +0000",
        "Wed,10 May 2006 08:00:00 +0000", "10 May 2006 24:00:00 +0000", "10 May 2006 08:00:00 +0000 (UTC)",
        "10 May 1969 08:00:00 +0000", "garbage", ""};
    for (const std::string& date : dates)
        EXPECT_EQ(dateOf(headerDateTime, date), dateOf(headerDateTimeFully, date)) << date;

    std::mt19937 random(11);
    // The weekday is drawn without regard to the date, so it is often the wrong one, and "Fri,"
    // has no blank after it.
    const std::vector<std::string> days = {"", "Wed, ", "Sun, ", "Fri,"};
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Jun", "Sep", "Dec"};
    for (int i = 0; i < 2000; ++i) {
        // Two digits from 00 up to limit - 1. The limits used below go one past the usual range:
        // two(25) can give hour 24, two(61) minute or second 60.
        const auto two = [&](int limit) {
            const int n = static_cast<int>(random() % limit);
            return (n < 10 ? "0" : "") + std::to_string(n);
        };
        // Days run from 0 to 31 without a leading zero, so 0 Jan and 31 Feb occur. Years run from
        // 1960 to 2109, on both sides of 1970, and the seconds are left out about half the time.
        const std::string date = days[random() % days.size()] + std::to_string(random() % 32) + " " +
                                 months[random() % months.size()] + " " + std::to_string(1960 + random() % 150) + " " +
                                 two(25) + ":" + two(61) + (random() % 2 ? ":" + two(61) : "") + " " +
                                 (random() % 2 ? "+" : "-") + two(16) + two(61);
        EXPECT_EQ(dateOf(headerDateTime, date), dateOf(headerDateTimeFully, date)) << date;
    }
}

// Reads one message through both body streams and expects the same bytes.
void expectSameBody(const std::string& message) {
    const MessageStart file{message, true};
    // Both sizes are odd, so full reads begin at even and odd offsets by turns and can cut a
    // two-byte unit in half. Each size opens new streams, because reading uses them up.
    for (ULONG readSize : {ULONG{1023}, ULONG{7}}) {
        EXPECT_EQ(testing_support::streamBytes(ObjectPtr<IStream>(openBodyStream(file, "")), readSize),
                  testing_support::streamBytes(ObjectPtr<IStream>(openParsedBodyStream(file, "")), readSize))
            << message;
    }
}

TEST(PlainBodies, DecodedFromMemoryAsTheFullParserDecodesThem) {
    // There is no blank line at the end, so a case can add fields of its own. In head + "\n" the
    // newline is that blank line and the body is empty.
    const std::string head = "From: a@b.c\n";
    // The base64 cases test where decoding stops or goes on: "QQ==QUJD" has "A" with its padding
    // and then "ABC", "QUJ=" holds only "AB", and the last R of "QUJDR" carries six bits, too few
    // for a byte. The quoted-printable cases include escapes that are malformed or cut off by the
    // end of the body.
    const std::vector<std::string> messages = {
        head + "\nplain text\nwith lines\n",
        head + "\n",
        head + "Content-Type: text/plain; charset=\"UTF-8\"; format=flowed\n\n\xE2\x82\xAC \xF0\x9F\x98\x80 \xFF broken\n",
        head + "Content-Type: TEXT/PLAIN; CHARSET=ISO-8859-1\nContent-Transfer-Encoding: Quoted-Printable\n\n"
               "caf=E9 =\nsoft break, =3D, =zz bad, =4 end=",
        head + "Content-Type: text/plain; charset=latin1\nContent-Transfer-Encoding: 8bit\n\n\x80\x9F\xE9\xFF\n",
        head + "Content-Transfer-Encoding: base64\n\nR3LDvMOfZSwg8J+YgCBXZWx0Cg==\n",
        head + "Content-Transfer-Encoding: base64\n\nbmVl!!ZG*xl\nbm\n=Vl\nZ",
        head + "Content-Transfer-Encoding: base64\n\nQQ==QUJD\n",
        head + "Content-Transfer-Encoding: base64\n\nQUJ=\nQUJD\n",
        head + "Content-Transfer-Encoding: base64\n\n=QUJD\n",
        head + "Content-Transfer-Encoding: base64\n\nQ=Q=\n",
        head + "Content-Transfer-Encoding: base64\n\nQUJDR\n",
        head + "Content-Transfer-Encoding: quoted-printable\n\na==41 a=4=41 =3D=3d a=\rb a= \nb a=\r\nb =\n\nc x=4\r\n=zz =\r",
        head + "Content-Transfer-Encoding: quoted-printable\n\nends in an escape cut off =4",
        head + "Content-Type: text/html; charset=us-ascii\nContent-Transfer-Encoding: 7bit\n\n"
               "<p>Fish &amp; chips</p><script>x</script>Line<br>two",
        head + "Content-Type: text/html; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
               "<b>=E9t=E9</b> &eacute;",
    };
    for (const std::string& message : messages) expectSameBody(message);
}

TEST(PlainBodies, LongAndRandomBodiesAgreeWithTheFullParser) {
    std::mt19937 random(7);
    // Characters are drawn one by one, so UTF-8 sequences and escapes are mostly broken. "="
    // stands four times among the 30, which makes escapes and soft line breaks frequent.
    const std::string alphabet = "aZ09+/= \r\n\t=E9=3d=\n<>&;\xC3\xA9\xE2\x82\xAC\x80\xFF";
    // The first entry adds no field, only the blank line, so that body has neither a declared type
    // nor an encoding.
    const std::vector<std::string> heads = {
        "\n", "Content-Transfer-Encoding: base64\n\n", "Content-Transfer-Encoding: quoted-printable\n\n",
        "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n",
        "Content-Type: text/html; charset=utf-8\n\n"};
    for (int i = 0; i < 80; ++i) {
        // Up to five pieces of the in-memory decoder, so that pieces end anywhere.
        std::string body(static_cast<std::size_t>(random() % 40000), ' ');
        // The size may be 0, which leaves the body empty.
        for (char& c : body) c = alphabet[random() % alphabet.size()];
        expectSameBody("Subject: s\n" + heads[random() % heads.size()] + body);
    }
    // Long, mostly valid base64 with line breaks, now and then a stray character or an end.
    const std::string alphabet64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 20; ++i) {
        std::string body;
        const std::size_t size = static_cast<std::size_t>(random() % 30000);
        for (std::size_t k = 0; k < size; ++k) {
            // Every 76th turn writes a newline, so a line has 75 characters. As 75 is 18 groups of
            // four and three over, groups run across the line breaks.
            body += k % 76 == 75 ? '\n' : alphabet64[random() % 64];
            // About one turn in 5000 adds a stray byte. The index 0 to 4 covers the five bytes of
            // the literal and stops short of its closing NUL; \xC3 or \xA9 comes alone, as half a
            // character.
            if (random() % 5000 == 0) body += "*\xC3\xA9 \t"[random() % 5];
        }
        // The padding is added whatever the number of characters before it, so it often does not
        // fit the last group.
        if (random() % 2 == 0) body += "==\n";
        expectSameBody("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" + body);
    }
}

// The one scan of a message's start finds where its header ends as the tolerant reading of
// its extent does, and the fields the scan of that block finds, whatever the header's form.
TEST(PlainHeaders, TheHeaderAtAMessagesStartIsScannedAsItsBlockIs) {
    // No blank line ends these fields, so each case decides what follows them: a blank line, a
    // stray line, body text at once, or nothing.
    const std::string fields = "From: a@example.com\nTo: b@example.com\nSubject: s\n";
    const std::string cases[] = {
        fields + "\nbody\n",
        fields + "Received: from x\n\tby y; Wed, 10 May 2006 08:00:00 +0000\n\nbody\n\nmore\n",
        "From: a@example.com\r\nSubject: s\r\n\r\nbody\r\n",
        "\xEF\xBB\xBF" + fields + "\nbody\n",
        "From - Wed May 10 12:00:00 2006\n" + fields + "\nbody\n",
        fields + "a stray line\nDate: Wed, 10 May 2006 08:00:00 +0000\n\nbody\n",
        fields + "this is the body at once\n\nsecond paragraph\n",
        " folded first\n" + fields + "\nbody\n",
        "\n" + fields + "\nbody\n",
        "\nbody\n",
        fields,
        fields + "\r",
        fields + "Subject: again\n\nbody\n",
        "From: J\xC3\xBCrgen <j@example.com>\nSubject: s\n\nbody\n",
        fields + "Subject : spaced\n\nbody\n",
        "",
        "not a header at all\n\nbody\n",
    };
    for (const std::string& message : cases) {
        // The message is added to each failure below, since the checks themselves do not print it.
        SCOPED_TRACE(message);
        std::size_t size = 0;
        const HeaderFields scanned = scanLeadingHeader(message, size);
        // A wrong size would cut the wrong block and make the comparisons below meaningless, so
        // this check is fatal. It ends the whole test, and the cases after it are not run.
        ASSERT_EQ(size, headerBlockSize(message));
        const HeaderFields block = scanHeaderFields(std::string_view(message).substr(0, size));
        EXPECT_EQ(scanned.plain, block.plain);
        // Pointers to members let one loop compare the fields by name. A field added to
        // HeaderFields is compared only once it is listed here.
        for (auto field : {&HeaderFields::subject, &HeaderFields::from, &HeaderFields::to, &HeaderFields::cc,
                           &HeaderFields::bcc, &HeaderFields::date, &HeaderFields::contentType,
                           &HeaderFields::transferEncoding}) {
            EXPECT_EQ(scanned.*field, block.*field);
            // Two empty views are equal even if only one has a null pointer, so the check above
            // cannot tell them apart; this one requires both scans to agree on that too.
            EXPECT_EQ((scanned.*field).data() == nullptr, (block.*field).data() == nullptr);
        }
        // The loop below indexes both arrays up to one count, so the counts must match first.
        ASSERT_EQ(scanned.receivedCount, block.receivedCount);
        for (std::size_t i = 0; i < block.receivedCount; ++i) EXPECT_EQ(scanned.received[i], block.received[i]);
    }
}

}  // namespace
