// UTF-8 and UTF-16 decoded one scalar value at a time as the Unicode Standard defines them
// (chapter 3, table 3-7, the well-formed byte sequences): each encoded form and its value are
// taken from there, and every ill-formed sequence is reported as such, not guessed at.
#include "platform/linux/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace platform::linux_host;

namespace {

struct Utf8Case {
    const char* bytes;
    std::size_t available;
    int length;  // 0: ill-formed
    char32_t code;
};

TEST(Utf, Utf8SequencesWellFormedOrNot) {
    const Utf8Case cases[] = {
        {"A", 1, 1, U'A'},
        {"\xC2\x80", 2, 2, 0x80},                  // smallest two-byte value
        {"\xDF\xBF", 2, 2, 0x7FF},
        {"\xE2\x82\xAC", 3, 3, 0x20AC},            // euro sign
        {"\xEF\xBF\xBD", 3, 3, 0xFFFD},
        {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},      // the last scalar value
        {"\x80", 1, 0, 0},                         // a continuation byte alone
        {"\xC0\x80", 2, 0, 0},                     // overlong NUL
        {"\xC1\xBF", 2, 0, 0},                     // overlong
        {"\xE0\x80\x80", 3, 0, 0},                 // overlong
        {"\xED\xA0\x80", 3, 0, 0},                 // a surrogate, U+D800
        {"\xF4\x90\x80\x80", 4, 0, 0},             // past U+10FFFF
        {"\xF5\x80\x80\x80", 4, 0, 0},
        {"\xE2\x82\xAC", 2, 0, 0},                 // cut short by the end
        {"\xE2\x41\xAC", 3, 0, 0},                 // a continuation missing
        {"\xFF", 1, 0, 0},
    };
    for (const Utf8Case& c : cases) {
        char32_t code = 0;
        const int length = decodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes), c.available, code);
        EXPECT_EQ(length, c.length) << c.bytes;
        if (c.length != 0) {
            EXPECT_EQ(code, c.code) << c.bytes;
        }
    }
}

TEST(Utf, Utf16PairsAndLoneSurrogates) {
    struct Case {
        std::u16string units;
        int length;
        char32_t code;  // for a lone surrogate: the unit itself
    };
    const Case cases[] = {
        {u"A", 1, U'A'},
        {u"\uFFFD", 1, 0xFFFD},
        {u"\xD83D\xDE00", 2, 0x1F600},
        {u"\xDBFF\xDFFF", 2, 0x10FFFF},
        {u"\xD83D", 0, 0xD83D},        // a high surrogate at the end
        {u"\xD83D" u"A", 0, 0xD83D},   // followed by no low one
        {u"\xDE00\xD83D", 0, 0xDE00},  // a low surrogate first
    };
    for (const Case& c : cases) {
        char32_t code = 0;
        EXPECT_EQ(decodeUtf16(c.units.data(), c.units.size(), code), c.length);
        EXPECT_EQ(code, c.code);
    }
}

TEST(Utf, EncodingsAreTheStandardsForms) {
    const struct {
        char32_t code;
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {U'A', "A", u"A"},
        {0xE9, "\xC3\xA9", u"\u00E9"},
        {0x20AC, "\xE2\x82\xAC", u"\u20AC"},
        {0x1F600, "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const auto& c : cases) {
        std::string utf8;
        appendUtf8(utf8, c.code);
        EXPECT_EQ(utf8, c.utf8);
        std::u16string utf16;
        appendUtf16(utf16, c.code);
        EXPECT_EQ(utf16, c.utf16);
    }
    // A field with room for one unit refuses a pair, and takes a single unit.
    std::u16string field;
    const auto putOne = [&](char16_t unit) {
        if (!field.empty()) return false;
        field += unit;
        return true;
    };
    EXPECT_FALSE(putUtf16(0x1F600, putOne));
    field.clear();
    EXPECT_TRUE(putUtf16(0xE9, putOne));
    EXPECT_EQ(field, u"\u00E9");
}

TEST(Utf, TextsForReadingShowWhatIsNotValidAsReplacementCharacters) {
    const std::pair<std::string, std::u16string> bytes[] = {
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"caf\xE9", u"caf\uFFFD"},              // Latin-1, not UTF-8: one per byte
        {"\xE2\x82", u"\uFFFD\uFFFD"},          // cut short
        {"\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},
        {"", u""},
    };
    for (const auto& [utf8, utf16] : bytes) EXPECT_EQ(toUtf16Replacing(utf8), utf16);
    const std::pair<std::u16string, std::string> units[] = {
        {u"\xD800x", "\xEF\xBF\xBDx"},           // a lone high surrogate
        {u"x\xDC00", "x\xEF\xBF\xBD"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [utf16, utf8] : units) EXPECT_EQ(toUtf8Replacing(utf16), utf8);
}

}  // namespace
