// The case-blind test must give what the search got before it: upper-case the text in place,
// then look for the upper-case query unit by unit. Every case below is held to that, and the
// cases whose answer follows from Unicode's simple mapping state it as well.
#include "core/folded_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_match.h"
#include "platform/text_case.h"
#include "tests/support/text.h"

using namespace quarrix;
using testing_support::utf8;

namespace {

// The test as the search ran it before: a converted copy of the text, then the exact scan.
bool upperThenContains(std::u16string text, std::u16string query) {
    platform::upperInPlace(text.data());
    platform::upperInPlace(query.data());
    return containsQuery(text.c_str(), query.c_str());
}

bool folded(const std::u16string& text, std::u16string query) {
    platform::upperInPlace(query.data());
    const FoldedQuery test(query.c_str(), platform::upperCaseTable());
    return test.foundIn(text.c_str(), text.size());
}

TEST(FoldedQuery, IgnoresCaseByTheSimpleMapping) {
    struct Case {
        std::u16string text;
        std::u16string query;
        bool expected;
    };
    const Case cases[] = {
        {u"Shall we meet at the Harbour cafe?", u"harbour", true},
        {u"Shall we meet at the Harbour cafe?", u"HARBOUR CAFE", true},
        {u"Shall we meet at the Harbour cafe?", u"harbor", false},
        {u"zanzibar", u"ZANZIBAR", true},
        {u"ZANZIBAR", u"zanzibar", true},
        {u"zanziba", u"zanzibar", false},            // the text ends inside the match
        {u"zzanzibar", u"zanzibar", true},           // a false start first
        {u"Grüße aus Köln", u"KÖLN", true},           // Latin-1 letters
        {u"GRÜSSE", u"grüße", false},                 // ß has no one-unit upper-case form
        {u"straße", u"STRASSE", false},
        {u"ſtop", u"stop", true},                     // long s is an s
        {u"ıtem", u"item", true},                     // so is dotless i an i
        {u"Ἀθῆναι", u"ἀθῆναι", true},
        {u"ΟΔΥΣΣΕΥΣ", u"οδυσσευς", true},             // final sigma upper-cases to Σ
        {u"µ-metal", u"μ-METAL", true},               // micro sign and Greek mu
        {u"ПРИВЕТ мир", u"привет МИР", true},
        {u"a\U0001F600b", u"\U0001F600B", true},       // surrogate pairs stay as they are
        {u"a\U0001F600b", u"\U0001F601b", false},
        {u"\xD83D" u"abc", u"\xD83D" u"ABC", true},   // a lone surrogate is a unit like another
        {u"", u"a", false},
        {u"", u"", true},
        {u"abc", u"", true},
        {u"ab", u"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text) + " / " + utf8(c.query));
        EXPECT_EQ(upperThenContains(c.text, c.query), c.expected);
        EXPECT_EQ(folded(c.text, c.query), c.expected);
    }
}

// The scan tests blocks of units; a match, a false start or the terminator at every position
// around a block's edges must be seen as the plain scan sees it.
TEST(FoldedQuery, AgreesWithTheConvertedTextAtEveryPosition) {
    const std::u16string queries[] = {u"q", u"quokka", u"ΣΟΦΊΑ", u"is", u"\U0001F600x"};
    const std::u16string inserts[] = {u"Quokka", u"QUOKK", u"σοφία", u"ıs", u"ſ", u"\U0001F600X", u"quokk"};
    for (const std::u16string& query : queries) {
        std::u16string upperQuery = query;
        platform::upperInPlace(upperQuery.data());
        const FoldedQuery test(upperQuery.c_str(), platform::upperCaseTable());
        for (const std::u16string& insert : inserts) {
            for (std::size_t length = 0; length <= 70; ++length) {
                for (std::size_t at = 0; at + insert.size() <= length; ++at) {
                    std::u16string text(length, u'-');
                    text.replace(at, insert.size(), insert);
                    SCOPED_TRACE(utf8(text) + " / " + utf8(query));
                    ASSERT_EQ(test.foundIn(text.c_str(), text.size()), upperThenContains(text, query));
                }
            }
        }
    }
}

TEST(FoldedQuery, EndsTheTextAtAZeroUnitOrTheLimit) {
    std::u16string query = u"QUOKKA";
    const FoldedQuery test(query.c_str(), platform::upperCaseTable());
    // Forty units, the query at 20: a zero before it hides it, as does a limit that cuts it.
    std::u16string text(40, u'x');
    text.replace(20, 6, u"quokka");
    EXPECT_TRUE(test.foundIn(text.c_str(), text.size()));
    EXPECT_TRUE(test.foundIn(text.c_str(), 26));
    EXPECT_FALSE(test.foundIn(text.c_str(), 25));
    for (std::size_t zero : {0u, 3u, 15u, 16u, 19u, 22u}) {
        std::u16string cut = text;
        cut[zero] = 0;
        SCOPED_TRACE(zero);
        EXPECT_FALSE(test.foundIn(cut.c_str(), cut.size()));
    }
    // A zero in a block with nothing else the scan looks for still ends the text.
    std::u16string longer(100, u'x');
    longer.replace(70, 6, u"Quokka");
    EXPECT_TRUE(test.foundIn(longer.c_str(), longer.size()));
    longer[10] = 0;
    EXPECT_FALSE(test.foundIn(longer.c_str(), longer.size()));
    std::u16string after = text;
    after[26] = 0;
    EXPECT_TRUE(test.foundIn(after.c_str(), after.size()));
    EXPECT_FALSE(test.foundIn(nullptr, 10));
    const FoldedQuery absent(nullptr, platform::upperCaseTable());
    EXPECT_FALSE(absent.foundIn(text.c_str(), text.size()));
}

// The letters with three and four forms (I, S, Greek iota, Cyrillic te ...).
TEST(FoldedQuery, FindsEveryFormOfTheFirstUnit) {
    const char16_t* upper = platform::upperCaseTable();
    std::vector<std::size_t> forms(0x10000, 0);
    for (std::size_t unit = 1; unit < 0x10000; ++unit) ++forms[upper[unit]];
    std::size_t tried = 0;
    for (std::size_t target = 1; target < 0x10000; ++target) {
        if (forms[target] < 3) continue;
        // Every unit that maps to the target, each at the start of a text with the rest of
        // the query after it.
        const std::u16string query{static_cast<char16_t>(target), u'Z'};
        for (std::size_t unit = 1; unit < 0x10000; ++unit) {
            if (upper[unit] != target) continue;
            // Past the first block of units the scan tests at once.
            std::u16string text(80, u'.');
            text[45] = static_cast<char16_t>(unit);
            text[46] = u'z';
            SCOPED_TRACE(unit);
            EXPECT_TRUE(upperThenContains(text, query));
            EXPECT_TRUE(folded(text, query));
            text[46] = u'y';
            EXPECT_FALSE(folded(text, query));
            // And as the second unit of the query.
            const std::u16string second{u'Z', static_cast<char16_t>(target)};
            text[45] = u'z';
            text[46] = static_cast<char16_t>(unit);
            EXPECT_TRUE(upperThenContains(text, second));
            EXPECT_TRUE(folded(text, second));
        }
        ++tried;
    }
    EXPECT_GT(tried, 3u);  // I, S and Greek letters at least
}

// A query not in upper case (the search converts it first) holds units that no text unit
// turns into, and is found nowhere, whichever of its units that is.
TEST(FoldedQuery, FindsNothingForAUnitNoTextUnitBecomes) {
    std::u16string text(70, u'-');
    text.replace(40, 8, u"ab AB Ab");
    for (const char16_t* query : {u"a", u"Ab", u"aB", u"AB b"}) {
        const FoldedQuery test(query, platform::upperCaseTable());
        SCOPED_TRACE(utf8(query));
        std::u16string upperText = text;
        platform::upperInPlace(upperText.data());
        EXPECT_FALSE(containsQuery(upperText.c_str(), query));
        EXPECT_FALSE(test.foundIn(text.c_str(), text.size()));
    }
    const FoldedQuery upper(u"AB", platform::upperCaseTable());
    EXPECT_TRUE(upper.foundIn(text.c_str(), text.size()));
}

// A mapping of its own, where six units stand for A: more than the scan compares directly.
TEST(FoldedQuery, FirstUnitsWithMoreFormsThanTheScanComparesAgree) {
    std::vector<char16_t> upper(0x10000);
    for (std::size_t unit = 0; unit < 0x10000; ++unit) upper[unit] = static_cast<char16_t>(unit);
    const char16_t forms[] = {u'a', 0x00E0, 0x00E1, 0x00E2, 0x0100, 0x2C65};
    for (char16_t form : forms) upper[form] = u'A';
    upper[u'b'] = u'B';
    const FoldedQuery test(u"AB", upper.data());
    for (char16_t form : forms) {
        for (std::size_t at = 0; at < 40; at += 7) {
            std::u16string text(40, u'.');
            text[at] = form;
            text[at + 1] = u'b';
            SCOPED_TRACE(utf8(text));
            EXPECT_TRUE(test.foundIn(text.c_str(), text.size()));
            EXPECT_FALSE(test.foundIn(text.c_str(), at + 1));  // cut before the match ends
            text[at + 1] = u'c';
            EXPECT_FALSE(test.foundIn(text.c_str(), text.size()));
            text[at + 1] = u'B';
            text[at] = 0;
            EXPECT_FALSE(test.foundIn(text.c_str(), text.size()));
        }
    }
}

}  // namespace
