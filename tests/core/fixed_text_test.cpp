#include "core/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/text.h"

using namespace quarrix;
using testing_support::utf8;

namespace {

// A field with guard units on both sides, to catch any write past its width.
template <std::size_t N>
struct GuardedField {
    char16_t before = 0xBEEF;
    char16_t field[N];
    char16_t after = 0xBEEF;
    GuardedField() { std::fill(std::begin(field), std::end(field), char16_t{0xAAAA}); }
    bool intact() const { return before == 0xBEEF && after == 0xBEEF; }
};

TEST(FixedText, CopyCutsAtTheWidthAndNeverSplitsASurrogatePair) {
    struct Case {
        const char16_t* source;
        const char* expected;  // in a 5-unit field
    };
    const Case cases[] = {
        {u"abc", "abc"},
        {u"abcd", "abcd"},
        {u"abcdef", "abcd"},
        {u"", ""},
        {nullptr, ""},
        {u"abc\U0001F600", "abc"},     // the pair would need units 3 and 4; 4 is the terminator
        {u"ab\U0001F600x", "ab\U0001F600"},
    };
    for (const Case& c : cases) {
        GuardedField<5> f;
        copyText(f.field, c.source);
        EXPECT_EQ(utf8(f.field), c.expected) << utf8(c.source);
        EXPECT_TRUE(f.intact());
    }
}

TEST(FixedText, AppendJoinsPartsAndStopsAtTheWidth) {
    GuardedField<10> f;
    copyText(f.field, u"Word");
    appendText(f.field, u"   ");
    appendDecimal(f.field, 2048);
    EXPECT_EQ(utf8(f.field), "Word   20");
    appendText(f.field, u" byte");
    EXPECT_EQ(utf8(f.field), "Word   20");
    EXPECT_TRUE(f.intact());
}

TEST(FixedText, JoinedPartsAreSeparatedAndCutAtTheWidth) {
    struct Case {
        std::initializer_list<const char16_t*> parts;
        const char* expected;  // in a 12-unit field, three spaces between parts
    };
    const Case cases[] = {
        {{u"Word", u"1/2/06"}, "Word   1/2/"},
        {{u"a", u"b", u"c"}, "a   b   c"},
        {{u"", u"b", u""}, "   b   "},
        {{nullptr, u"b"}, "   b"},
        {{u"abcdefghijklmn"}, "abcdefghijk"},
        {{u"abcdefghij", u"xyz"}, "abcdefghij "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        GuardedField<12> f;
        joinTexts(f.field, kDetailSeparator, c.parts);
        EXPECT_EQ(utf8(f.field), c.expected);
        EXPECT_TRUE(f.intact());
    }
    GuardedField<12> name;
    joinTexts(name.field, u",", {u"Smith", u"Ann"});
    EXPECT_EQ(utf8(name.field), "Smith,Ann");
}

TEST(FixedText, DecimalsHaveNoLeadingZeros) {
    const std::pair<uint64_t, const char*> cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {65535, "65535"},
                                                      {18446744073709551615ull, "18446744073709551615"}};
    for (const auto& [value, expected] : cases) {
        char16_t field[30] = {};
        appendDecimal(field, value);
        EXPECT_EQ(utf8(field), expected);
    }
}

TEST(FixedText, LengthAndEquality) {
    EXPECT_EQ(textLength(nullptr), 0u);
    EXPECT_EQ(textLength(u"abc"), 3u);
    EXPECT_TRUE(textEquals(u"ab", u"ab"));
    EXPECT_FALSE(textEquals(u"ab", u"abc"));
    EXPECT_FALSE(textEquals(u"ab", nullptr));
}

}  // namespace
