/*
 * Checks the exact text searches, the suffix test and the upper-casing that makes a search ignore
 * case. The matching functions compare units as they stand, so a caller that wants case ignored
 * converts both the text and the query first, as the last test does. The tables pair each input
 * with its answer and concentrate on the edges: empty and absent text, false starts, and matches
 * cut off by the end.
 */
#include "core/text_match.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_case.h"
#include "tests/support/text.h"

using namespace quarrix;

namespace {

TEST(ContainsQuery, FindsExactRunsOnly) {
    struct Case {
        const char16_t* text;
        const char16_t* query;
        bool expected;
    };
    const Case cases[] = {
        {u"Budget 2006.xls", u"get 2", true},
        {u"Budget", u"budget", false},
        {u"Budget", u"Budget", true},
        {u"", u"", true},              // an empty query is in every present text
        {u"abc", u"", true},
        {u"ab", u"abc", false},        // longer than the text
        {u"aab", u"ab", true},         // a false start before the match
        {u"abab", u"bab", true},
        {u"xyz", u"yzq", false},       // the text ends inside a partial match
        {nullptr, u"a", false},
        {u"a", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(containsQuery(c.text, c.query), c.expected)
            << testing_support::utf8(c.text) << " / " << testing_support::utf8(c.query);
    }
}

// Each case runs through both overloads, the one given a length and the one that stops at a zero
// byte, and they must agree.
TEST(ContentContainsQuery, ComparesLowBytesExactlyUpToTheFirstZero) {
    struct Case {
        std::string content;
        const char16_t* query;
        bool expected;
    };
    const Case cases[] = {
        {"Say Hello again", u"Hello", true},
        {"Say Hello again", u"hello", false},
        {std::string("ab\0Hello", 8), u"Hello", false},  // past the zero byte
        {std::string("ab\0Hello", 8), u"ab", true},
        {"A", u"\u0141", true},                           // U+0141 compares as 0x41
        {"\xE9t\xE9", u"\u00E9t", true},                  // Latin-1 bytes
        {"", u"", true},
        {"abc", u"abcd", false},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.content.data());
        EXPECT_EQ(contentContainsQuery(bytes, c.content.size(), c.query), c.expected) << c.content;
        // This overload gets no length, so the appended zero is what ends its read. With
        // "ab\0Hello" it stops at the inner zero, just as the other overload must although its
        // length of 8 reaches past it.
        std::string terminated = c.content + '\0';
        EXPECT_EQ(contentContainsQuery(reinterpret_cast<const unsigned char*>(terminated.data()), c.query), c.expected)
            << c.content;
    }
    // Absent content or an absent query is never a match, unlike an empty query, which the table
    // finds even in empty content.
    EXPECT_FALSE(contentContainsQuery(nullptr, u"a"));
    EXPECT_FALSE(contentContainsQuery(reinterpret_cast<const unsigned char*>("a"), nullptr));
}

TEST(EndsWithSuffix, ComparesTheEndExactly) {
    struct Case {
        const char16_t* name;
        const char16_t* suffix;
        bool expected;
    };
    // "doc" is shorter than ".doc", so the comparison must not begin before the start of the name.
    const Case cases[] = {
        {u"a.doc", u".doc", true},  {u"doc", u".doc", false},   {u"x.DOC", u".doc", false},
        {u"page.html", u".htm", false}, {u"anything", u"", true}, {u".doc", u".doc", true},
        {u"atxt", u"txt", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(endsWithSuffix(c.name, c.suffix), c.expected) << testing_support::utf8(c.name);
    }
}

TEST(CaseFolding, UpperCasesBothSidesOneUnitForOne) {
    // Arrays and not pointers to literals, because the conversion writes into them.
    char16_t name[] = u"MyNotes.pwi";
    char16_t query[] = u"notes";
    EXPECT_TRUE(endsWithSuffix(name, u".pwi"));
    EXPECT_FALSE(containsQuery(name, query));
    // The conversion returns the pointer it was given, so the calls can be nested. It leaves the
    // name as "MYNOTES.PWI", which is why the suffix is ".pwi" before this line and ".PWI" after
    // it.
    EXPECT_TRUE(containsQuery(platform::upperInPlace(name), platform::upperInPlace(query)));
    EXPECT_TRUE(endsWithSuffix(name, u".PWI"));

    // Letters beyond ASCII follow the simple mapping; surrogates and the length stay.
    char16_t mixed[] = u"\u00e9\u00df\u03c9\u0444z1\U0001F600\u0131";
    platform::upperInPlace(mixed);
    // The sharp s stays as it is, since its full upper case takes two letters and the text may not
    // grow. Dotless i becomes a plain I.
    EXPECT_EQ(std::u16string(mixed), std::u16string(u"\u00c9\u00df\u03a9\u0424Z1\U0001F600I"));
    EXPECT_EQ(platform::upperInPlace(nullptr), nullptr);

    // A letter beyond ASCII anywhere in a long text, whatever runs of ASCII stand around it.
    for (std::size_t length : {15u, 16u, 17u, 31u, 33u, 48u}) {
        // The lengths lie at or next to multiples of 16, and the accented letter visits every
        // index, so it also comes first and last. Comparing whole strings shows a neighbour left
        // unconverted as well as the letter itself.
        for (std::size_t at = 0; at < length; ++at) {
            std::u16string text(length, u'a');
            text[at] = u'\u00e9';
            std::u16string expected(length, u'A');
            expected[at] = u'\u00c9';
            platform::upperInPlace(text.data());
            EXPECT_EQ(text, expected) << length << " " << at;
        }
    }
}

}  // namespace
