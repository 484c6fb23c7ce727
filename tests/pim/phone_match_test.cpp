/*
 * Runs the phone matcher over a table of texts and queries: the text is compared without its
 * blanks, brackets, hyphens and plus signs, while the query is taken exactly as typed.
 */
#include <gtest/gtest.h>

#include "pim/phone_match.h"

namespace {

struct PhoneCase {
    const char16_t* text;
    const char16_t* query;
    bool found;
};

// "(425) 555-0100" is compared as "4255550100", so the row's query fits it.
const PhoneCase kCases[] = {
    {u"(425) 555-0100", u"4255550100", true},
    {u"+1 (425) 555-0100", u"14255", true},
    {u"+1 (425) 555-0100", u"0100", true},
    {u"425-555-0100", u"555-0100", false},  // the query is never stripped
    {u"425.555.0100", u"4255550100", false},  // dots stay in the number
    {u"425.555.0100", u"555.0100", true},
    {u"555 0100 ext. 12", u"ext.12", true},  // the blank goes, the dot stays
    {u"555 0100 ext. 12", u"01000", false},
    {u"555 0100 ext 12", u"0100ext12", true},
    {u"12", u"123", false},
    {u"", u"1", false},
    {u"123", u"", false},
    {u"-()+ ", u"1", false},
    {u"+49 (30) 1234 5678 9012 3456 7890 1234", u"78901234", true},  // longer than any copy would hold
};

TEST(PhoneTextContains, IgnoresNumberPunctuationInTheTextOnly) {
    for (const PhoneCase& c : kCases) {
        // The row is named by its index, which the subtraction yields because c refers into kCases
        // itself and is not a copy.
        EXPECT_EQ(quarrix::phoneTextContains(c.text, c.query), c.found)
            << std::u16string(c.text).size() << " units, case " << (&c - kCases);
    }
}

TEST(PhoneTextContains, AbsentTextOrQueryIsFoundNowhere) {
    EXPECT_FALSE(quarrix::phoneTextContains(nullptr, u"1"));
    EXPECT_FALSE(quarrix::phoneTextContains(u"1", nullptr));
}

}  // namespace
