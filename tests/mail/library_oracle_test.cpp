// Every hand-written message reader against an independent library (reader_oracles.h), on
// tables of the cases the differential fuzzers start from and of every fault they found; and
// every difference the readers keep on purpose, named, with the library's reading beside the
// reader's, both worked out by hand from the bytes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/mailtext/base64_decoder.h"
#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/header_text.h"
#include "platform/mailtext/html_entities.h"
#include "platform/mailtext/html_text.h"
#include "platform/mailtext/utf8_decoder.h"
#include "platform/owners.h"
#include "tests/mail/library_readings.h"
#include "tests/mail/mail_fixture.h"
#include "tests/mail/reader_oracles.h"

namespace {

using namespace testing_support;
using platform::mailtext::headerDateTime;

constexpr std::size_t kPieces[] = {1, 3, 4096};

std::string randomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// ---- Transfer encodings ----

TEST(TransferDecodingOracle, Base64AndQuotedPrintableReadAsGMimeReadsThem) {
    const std::string base64[] = {
        "SGVsbG8gd29ybGQ=", "SGVsbG8gd29ybGQ", "SGVs\nbG8g\r\nd29y bGQ=", "SGV*sbG8!!", "QQ==QUJD", "QUJ=\nQUJD",
        "=QUJD", "Q=Q=", "QUJDR", "", "====", "\xC3\xA9QUJD\x80",
    };
    for (const std::string& input : base64)
        for (std::size_t piece : kPieces) EXPECT_EQ(base64Difference(input, piece), "") << input << " in pieces of " << piece;
    const std::string quoted[] = {
        "caf=C3=A9", "caf=c3=a9", "soft=\nbreak", "soft=\r\nbreak", "a==41", "a=4=41", "=ZZ bad", "=\rb", "a= \nb",
        "cut off =4", "cut off =", "=3D=3d", "", "no escapes at all\n",
    };
    for (const std::string& input : quoted)
        for (std::size_t piece : kPieces)
            EXPECT_EQ(quotedPrintableDifference(input, piece), "") << input << " in pieces of " << piece;
}

TEST(TransferDecodingOracle, WhatGMimeWritesIsReadBack) {
    std::mt19937 random(22);
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{57},
                             std::size_t{58}, std::size_t{1000}, std::size_t{20000}}) {
        const std::string bytes = randomBytes(random, size);
        for (std::size_t piece : kPieces) {
            EXPECT_EQ(base64RoundTripDifference(bytes, piece), "") << size << " bytes";
            EXPECT_EQ(quotedPrintableRoundTripDifference(bytes, piece), "") << size << " bytes";
        }
    }
    const std::string text = "line with a trailing blank \nand\ttab\t\r\nFrom here\n.\n=\xFF\x00 end";
    EXPECT_EQ(quotedPrintableRoundTripDifference(text, 1), "");
}

// Base64 cut off inside its last quartet, without the padding: GMime drops that quartet's
// bytes, the reader keeps them (a cut-off body loses no more than it must).
TEST(TransferDecodingOracle, UnpaddedBase64KeepsItsLastBytes) {
    const struct {
        std::string encoded, gmime, reader;
    } cases[] = {
        {"QUJDRA", "ABC", "ABCD"},    // two sextets: one byte
        {"QUJDREU", "ABC", "ABCDE"},  // three: two bytes
        {"QUJDR", "ABC", "ABC"},      // one sextet holds no whole byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmimeBase64Decoded(c.encoded), c.gmime) << c.encoded;
        platform::mailtext::Base64Decoder decoder;
        unsigned char out[16];
        std::size_t size = decoder.feed(c.encoded.data(), c.encoded.size(), out);
        size += decoder.finish(out + size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), size), c.reader) << c.encoded;
        EXPECT_EQ(base64Difference(c.encoded, 1), "") << c.encoded;
    }
}

// ---- Charsets ----

TEST(CharsetOracle, BodiesInTheirCharsetsReadAsIconvReadsThem) {
    const struct {
        const char* charset;
        std::string bytes;
    } cases[] = {
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"UTF-8", "broken \xE2\x82 \xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80 \xFF end"},
        {"iso-8859-1", "\xE9t\xE9 \xFF \x80"},
        {"latin1", "caf\xE9"},
        {"windows-1252", "\x93quoted\x94 \x96 \x80 \x81 \x9D"},
        {"iso-8859-2", "\xA3\xF3\x64\xBC"},
        {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {"shift_jis", "\x82\xA0\x82\xA2 \x93\xFA\x96{ \x81"},
        {"iso-2022-jp", "\x1B$B$3$s$K$A$O\x1B(B ok"},
        {"gb18030", "\xC4\xE3\xBA\xC3 \x81\x30\x81\x30 \x81"},
        {"euc-kr", "\xC7\xD1\xB1\xB9 \xFF"},
        {"utf-16le", std::string("h\0i\0\xAC\x20\0\xD8", 8)},
        {"utf-7", "Hi Mom -+Jjo--!"},
        // Read as UTF-8 on purpose: eight-bit text in a part that says US-ASCII, and a charset
        // iconv does not know.
        {"us-ascii", "caf\xC3\xA9 \xE9"},
        {"x-bogus", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(bodyCharsetDifference(c.bytes, c.charset), "") << c.charset;
    // Past the piece the body stream decodes at once, so that the pieces' ends fall anywhere.
    std::mt19937 random(5);
    for (const char* charset : {"utf-8", "shift_jis", "utf-16", "windows-1252"})
        EXPECT_EQ(bodyCharsetDifference(randomBytes(random, 30000), charset), "") << charset;
}

// A converter is kept for the next body in its charset; iconv's reset keeps the byte order a
// UTF-16 byte order mark set, so a body without one was read in the last body's order.
TEST(CharsetOracle, AUtf16BodyIsNotReadInTheLastBodysByteOrder) {
    const std::string bigEndian("\xFE\xFF\0h\0i", 6);
    const std::string unmarked("h\0i\0", 4);  // iconv reads it little-endian
    EXPECT_EQ(bodyCharsetDifference(bigEndian, "utf-16"), "");
    EXPECT_EQ(bodyCharsetDifference(unmarked, "utf-16"), "");
    EXPECT_EQ(*iconvConverted(unmarked, "UTF-16", "UTF-8", Unconvertible::Refuse), "hi");
}

TEST(CharsetOracle, Utf8DecodedInAnyPiecesAsIconvReadsIt) {
    const std::string texts[] = {
        "plain ASCII, sixteen and more bytes of it",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
        "cut \xE2\x82", "\xE2\x82\x41 broken by a letter", "\xC0\x80 overlong", "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 past U+10FFFF", "\x80\xBF stray continuations", "\xF8\x88\x80\x80\x80 five bytes",
    };
    for (const std::string& text : texts)
        for (std::size_t piece : kPieces) EXPECT_EQ(utf8Difference(text, piece), "") << text << " in pieces of " << piece;
}

// How many U+FFFD stand for bytes that are no character: one per sequence read to its length
// here; iconv marks nothing itself (its bytes are passed over), so only where is compared.
TEST(CharsetOracle, OneReplacementPerBrokenSequence) {
    const struct {
        std::string bytes;
        std::u16string reader;
    } cases[] = {
        {"a\xE0\x80\x80z", u"a\uFFFDz"},      // overlong, read to its length
        {"a\xED\xA0\x80z", u"a\uFFFDz"},      // a surrogate
        {"a\xE2\x82z", u"a\uFFFDz"},          // broken off by a letter
        {"a\x80\x80z", u"a\uFFFD\uFFFDz"},    // two stray continuation bytes
    };
    for (const auto& c : cases) {
        platform::mailtext::Utf8Decoder decoder;
        std::u16string units;
        decoder.feed(c.bytes.data(), c.bytes.size(), units);
        decoder.finish(units);
        EXPECT_EQ(units, c.reader);
        EXPECT_EQ(*iconvConverted(c.bytes, "UTF-8", "UTF-8", Unconvertible::Skip), "az");
        EXPECT_EQ(utf8Difference(c.bytes, 1), "");
    }
}

// ---- Encoded words ----

TEST(EncodedWordOracle, HeaderTextsReadAsGMimeReadsThem) {
    const std::string texts[] = {
        "plain subject", "=?UTF-8?B?Q2Fmw6k=?=", "Re: =?ISO-8859-1?Q?Gr=FC=DFe?= aus =?utf-8?q?K=C3=B6ln?=",
        "=?UTF-8?Q?a?= b =?UTF-8?Q?c?=", "=?UTF-8?Q?a?=b", "a=?UTF-8?Q?b?=", "=?UTF-8?Q?a?==?UTF-8?Q?b?=",
        "=?UTF-8*en?Q?a_b?=", "=?koi8-r?b?8NLJ18XU?=", "=?windows-1252?Q?=93q=94?=", "=?UTF-8?X?a?=", "=??Q?a?=",
        "=?UTF-8?Q?" "?= x", "=?UTF-8?B?QQ==QUJD?=", "  lead and trail  ", "x  \t y", "caf\xE9 latin",
        "=?ISO-8859-1?Q?caf=E9?=\t=?utf-8?q?_cr=C3=A8me?=", "=?UTF-8?Q?=E2=82?= =?UTF-8?Q?=AC?= 5",
        "=?x-bogus?Q?caf=E9?=", "=?us-ascii?q?=E9?=", "=?UTF-8?Q?=E9?=", "=?shift_jis?B?gqA=?=",
    };
    for (const std::string& text : texts) EXPECT_EQ(headerTextDifference(text), "") << text;
}

// Where GMime reads a header wrongly, or reads what RFC 2047 does not allow.
TEST(EncodedWordOracle, NamedDifferencesFromGMime) {
    const struct {
        const char* why;
        std::string text, gmime, reader;
    } cases[] = {
        {"adjacent base64 words: GMime decodes them as one stream, which the first padding ends",
         "=?UTF-8?B?R29vZA==?= =?UTF-8?B?IG1vcm5pbmc=?=", "Good", "Good morning"},
        {"a character split over two base64 words", "=?UTF-8?B?4oI=?= =?UTF-8?B?rA==?= 5", "?? 5", "\xE2\x82\xAC 5"},
        {"invalid UTF-8: read as ISO-8859-1, nothing lost", "=?utf-8?q?caf=E9?=", "caf?", "caf\xC3\xA9"},
        {"a blank inside is no encoded word", "=?UTF-8?Q?a b?=", "a b", "=?UTF-8?Q?a b?="},
        {"a question mark inside is none either", "=?UTF-8?Q?a?b?=", "a?b", "=?UTF-8?Q?a?b?="},
        {"a word inside what looked like a charset", "=?a=?UTF-8?Q?x?=", "=?a=?UTF-8?Q?x?=", "=?ax"},
        {"an escape split over two words is none", "=?UTF-8?Q?caf=C?= =?UTF-8?Q?3=A9?=", "caf\xC3\xA9",
         "caf=C3\xC2\xA9"},
        // Before the NUL was dropped, the subject ended at it.
        {"a NUL: GMime writes '?' for it; dropped here", "=?UTF-8?Q?a=00b?= rest", "a?b rest", "ab rest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(gmimeHeaderText(c.text), c.gmime);
        EXPECT_EQ(platform::mailtext::decodedHeaderText(c.text), c.reader);
        EXPECT_EQ(headerTextDifference(c.text), "");
    }
}

// ---- Dates ----

uint64_t ticksOf(int64_t unixSeconds) { return static_cast<uint64_t>(unixSeconds + 11644473600) * 10000000u; }

TEST(DateOracle, DatesReadAsGMimeReadsThem) {
    const std::string dates[] = {
        "Wed, 10 May 2006 08:00:00 +0000", " Thu, 11 May 2006 01:59:00 +0200", "1 Jan 1970 00:00:00 +0000",
        "29 Feb 2008 23:59:59 -1130", "Sun, 31 Dec 2006 12:00 -0000", "Mon, 1 Jan 2024 00:00:00 +1400",
        "31 Dec 1969 23:00:00 +0000", "10 May 1968 08:00:00 +0000", "Wed, 10 May 2006 08:00:00 EDT",
        "Wed, 10 May 2006 08:00:00 +0000 (UTC)", "Wed, 10 May 2006 08:09:22 (EDT)", "29 Feb 2007 10:00:00 +0000",
        "10 May 06 08:00:00 +0000", "Wed,10 May 2006 08:00:00 +0000", "10 May 2006 24:00:00 +0000", "garbage", "",
        // The forms read on purpose, to GMime in their standard writing.
        "Wed, 10 May 2006 06:09:22 PM -0400", "10 May 2006 12:30 AM +0000", "Wed, 10 May 2006 18:09:22-0400",
        "Wed, 10 May 2006 08:09:22 -04:00", "Wed 29 May 2019 06:09:22 PM EDT", "Wed, 29 May 2019 06:09:22 -600",
        "10 May 2006 13:30 PM +0000", "Wed, 10 May 2006 08:00I", "Wed, 10 May 2006 08:00 K", "10 May 2006 08:00 N",
        "10 May 2006 08:00 Y", "10 May 2006 08:00 J", "Wed 14 May 2019 06:09:22 PM CEST", "14 May 2019 06:09 PM May",
        "10 May 2006 08:00:00 edt", "10 May 2406 38:09Jan", "10 May 0006 18:09:22-08:00", "Sun, 31 Dec 2005 2:00 +065 (EST)",
        "Wed 82 May 2019 06:09:22 PM ED", "29 Feb 2007 06:09 PM +0000",
        "Sun, 02 Dec 2006 12:00 SI (T)", "Wed 29 May 2019 06:12 PM (EDT)",
        "Sun, 31 Dec 2006 12:00 (I,ST)", "Sun, 31 Dec 2006 12:00 (Eastern Daylight Time)",
        "31 Dec 2207 5:00HHH (HHH AM)", "10 May 2006 08:00EDT", "Wed 29 May 2019 06:09:22 PM ", "Sun, 11 Dec 2006 12:00 +536 ",
        "8 Dec 2800 2:02 pm (M1)", "8 Dec 2800 2:02 (M1)", "6 Dec 2006 2:02 PM AMohan (F\v 2F)", "6 Dec 2006 2:02 PM AMohan x",
    };
    for (const std::string& date : dates) EXPECT_EQ(dateDifference(date), "") << date;
}

// The forms GMime misreads, each read here as the date says; the first two were lost before.
TEST(DateOracle, NamedFormsGMimeMisreads) {
    const struct {
        std::string text;
        int64_t gmime;   // Unix seconds, as GMime reads the text
        int64_t reader;  // as the text means it
    } cases[] = {
        {"Wed 29 May 2019 06:09:22 PM EDT", 1559124562, 1559167762},   // 10:09:22 UTC; 22:09:22
        {"Wed, 29 May 2019 06:09:22 -600", 1559110162, 1559131762},    // zone dropped; 12:09:22 UTC
        {"Wed, 29 May 2019 06:09:22 +530", 1559110162, 1559090362},    // 00:39:22 UTC
        {"Wed, 29 May 2019 06:09:22 PM -0400", 1559124562, 1559167762},
        {"Wed, 29 May 2019 18:09:22-0400", 1559153362, 1559167762},    // glued: the zone dropped
        {"Wed, 29 May 2019 18:09:22 -04:00", 1559153362, 1559167762},  // with a colon: the same
        // No zone but a comment that names none: UTC, as GMime reads it, with the PM kept.
        {"Wed 29 May 2019 06:09:22 PM (M1)", 1559110162, 1559153362},
        {"Wed 29 May 2019 06:09:22 PM Zulu (M1)", 1559110162, 1559153362},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gmimeDateSeconds(c.text), c.gmime);
        platform::FILETIME utc{};
        ASSERT_TRUE(headerDateTime(c.text.c_str(), utc));
        EXPECT_EQ(utc.ticks, ticksOf(c.reader));
        EXPECT_EQ(dateDifference(c.text), "");
    }
}

// ---- HTML ----

TEST(HtmlOracle, TextAsLibxml2ReadsIt) {
    const std::string documents[] = {
        "<html><head><title>t</title><style>p > a { color: red }</style></head><body><p>Hello</p></body></html>",
        "<p title=\"a > b\" data-x='c > d'>shown</p><img alt=\"1 > 0 secret\">",
        "&eacute;&uuml;&szlig;&Omega;&sum;&hearts;&lang;&rang;&yen;&frac12;&nbsp;&amp;&lt;&gt;&quot;",
        "&bogus; &amp x &copy &AMPx; &a-b; &lt.x;", "&#233;&#x20AC;&#X1F600;&#65;",
        "<script>if (a < b && c > d) x = '</p>';</script>text", "<SCRIPT>a</script>b <style>a</STYLE >c",
        "a<!-- x > y -- > z -->b", "a<!-->b-->c", "a<!---->c", "a<!--b--->c", "a<!--b--c-->d",
        // Before, a comment ran on past "--!>".
        "a<!-- x --!> b -->c", "a<!-- x --!-> y -->c",
        "<title><b>x</b></title>y", "<a href=x's>link</a> after", "<a b=c\"d>e", "<p a'b>x</p>y",
        "<?xml version=\"1.0\"?>x", "a<b", "a <é> b", "<p>a</p >b", "<a/b>c",
        // Each of these was read wrongly before: the text after a "<" that opens no tag, after a
        // quote that opens no value, after "<<" in a script, and numbers without a semicolon.
        "if qty < 50 then", "We <3 our customers", "a <= b and c < d > e", "x <- y", "5 < 6 & 7 > 3", "<&amp;",
        "<a =\"x>y\">z", "<p a=\"b\"c>x", "<script>a<</script>b", "<script>x</scripts>y</script>z",
        "&#233 x &#x41x &#65;&#66", "<p>1 <2</p>",
    };
    for (const std::string& html : documents)
        for (std::size_t piece : kPieces) EXPECT_EQ(htmlTextDifference(html, piece), "") << html << " in pieces of " << piece;
}

std::string readerText(const std::string& html) {
    platform::mailtext::HtmlText reader;
    std::string out;
    reader.feed(html.data(), html.size(), out);
    reader.finish(out);
    return out;
}

// Where libxml2 2.9 reads otherwise than the HTML standard, which the reader follows.
TEST(HtmlOracle, NamedDifferencesFromLibxml2) {
    const struct {
        const char* why;
        std::string html, libxml2, reader;
    } cases[] = {
        {"\"<!\" that opens no comment is a bogus comment", "a <![CDATA[ b ]]> c", "a <![CDATA[ b ]]> c", "a  c"},
        {"\"</\" then a blank: a bogus comment", "a </ b> c", "a  b> c", "a  c"},
        {"\"</>\" is nothing", "a </> b", "a > b", "a  b"},
        {"\"<?\" with no name after it is a bogus comment too", "a <? b > c", "a  b > c", "a  c"},
        {"numbers 128 to 159 are the Windows-1252 characters", "&#128;&#150;", "\xC2\x80\xC2\x96",
         "\xE2\x82\xAC\xE2\x80\x93"},
        {"a reference to no character", "a&#0;b&#xD800;c", "abc", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
        {"\"&#\" without digits stays", "a &#; b &#z", "a  b z", "a &#; b &#z"},
        {"the names HTML5 added", "&check; &AMP;", "&check; &AMP;", "\xE2\x9C\x93 &"},
        {"a self-closing script is a script", "<script/>x", "x", ""},
        {"an end tag straight after a DOCTYPE", "a<!DOCTYPE html></p>b", "a</p>b", "a\nb"},
        {"a style's text is all raw text", "a<style><body>x</style>y", "axy", "ay"},
        {"a quote in an end tag", "a</b x='>'>c", "a'>c", "ac"},
        {"a quoted value after a name libxml2 cannot read", "<p &=\"x>y\">z", "y\">z", "\nz"},
        {"a style's name after a prefix names no style", "a<s:style>b", "a", "ab"},
        {"a quote in a tag's own name past the 100 characters libxml2 reads of it",
         "a<" + std::string(120, 'b') + "=\"c>d", "a", "ad"},
        {"a script's end tag needs a blank, / or > after its name", "<script>a</script]>b</script>c", "bc", "c"},
        {"&lang; and &rang; as HTML5 has them", "&lang;&rang;", "\xE2\x8C\xA9\xE2\x8C\xAA", "\xE2\x9F\xA8\xE2\x9F\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(libxml2HtmlText("<body>" + c.html), c.libxml2);
        EXPECT_EQ(readerText(c.html), c.reader);
        EXPECT_EQ(htmlTextDifference(c.html, 1), "");
    }
}

// The table of names is the WHATWG list (make_html_entities.py checks it against the list);
// here it is held to libxml2's HTML 4 table, which holds every name HTML 4 had.
TEST(HtmlOracle, EveryHtml4NameIsInTheTableWithLibxml2sCharacter) {
    int html4Names = 0;
    // HTML5 moved these two off the code points Unicode deprecated.
    const std::map<std::string, char32_t> moved = {{"lang", 0x27E8}, {"rang", 0x27E9}};
    for (char32_t code = 1; code < 0x10000; ++code) {
        const std::string name = libxml2ReferenceName(code);
        if (name.empty()) continue;
        ++html4Names;
        const char32_t expected = moved.contains(name) ? moved.at(name) : code;
        bool found = false;
        for (const auto& entity : platform::mailtext::kHtmlEntities)
            if (entity.name == name) found = entity.first == expected && entity.second == 0;
        EXPECT_TRUE(found) << name;
    }
    EXPECT_EQ(html4Names, 253);  // HTML 4.01's 252 and &apos;
    EXPECT_EQ(libxml2NamedReference("lang"), 0x2329u);
    EXPECT_EQ(libxml2NamedReference("rang"), 0x232Au);
}

}  // namespace
