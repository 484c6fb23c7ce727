#include "platform/posix/name_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/filesystem.h"

using namespace platform;

namespace {

std::u16string toDevice(const std::string& host) {
    char16_t out[kMaxNameUnits];
    const long units = hostNameToDevice(host.data(), host.size(), out, kMaxNameUnits);
    EXPECT_GE(units, 0) << host;
    return units < 0 ? std::u16string() : std::u16string(out, static_cast<std::size_t>(units));
}

std::string toHost(const std::u16string& device) {
    std::string out;
    EXPECT_TRUE(deviceTextToHost(device.data(), device.size(), out));
    return out;
}

TEST(NameMapping, EveryHostNameRoundTrips) {
    struct Case {
        std::string host;
        std::u16string device;
    };
    const Case cases[] = {
        {"Plan.doc", u"Plan.doc"},
        {"caf\xC3\xA9.htm", u"caf\u00e9.htm"},
        {"a\\b", u"a\uF05Cb"},                                // a backslash is no separator on the device
        {"bad\xFF\xFE.txt", u"bad\xDCFF\xDCFE.txt"},           // bytes that are not UTF-8
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                         // an overlong "/" stays two bytes
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},               // an encoded surrogate is not UTF-8
        {"\xEF\x81\x9C", u"\xDCEF\xDC81\xDC9C"},               // U+F05C itself must not come back as "\"
        {"smile\xF0\x9F\x98\x80", u"smile\U0001F600"},
        {"\xE2\x82", u"\xDCE2\xDC82"},                         // a sequence cut short
        // Long names, read eight bytes at a time while they are plain ASCII: what breaks a run
        // at each place of it, and at the ends of the runs.
        {"Quarterly report 2006.doc", u"Quarterly report 2006.doc"},
        {"abcdefg\\hijklmnop\\q", u"abcdefg\uF05Chijklmnop\uF05Cq"},
        {"12345678caf\xC3\xA9 au lait.txt", u"12345678caf\u00e9 au lait.txt"},
        {"abcdefgh\xFFijklmnopqrstuvw", u"abcdefgh\xDCFFijklmnopqrstuvw"},
        {"\\bcdefghijklmnop", u"\uF05Cbcdefghijklmnop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toDevice(c.host), c.device) << c.host;
        EXPECT_EQ(toHost(c.device), c.host) << c.host;
    }
}

TEST(NameMapping, LongestHostNameFitsANameField) {
    const std::string longest(255, '\xFF');
    EXPECT_EQ(toDevice(longest).size(), 255u);
    EXPECT_EQ(toDevice(std::string(255, 'a')), std::u16string(255, u'a'));
    char16_t small[4];
    EXPECT_EQ(hostNameToDevice("abcd", 4, small, 4), -1);  // never written past the field
    char16_t thirteen[13];
    EXPECT_EQ(hostNameToDevice("abcdefghijkl", 12, thirteen, 13), 12);
    EXPECT_EQ(hostNameToDevice("abcdefghijklm", 13, thirteen, 13), -1);
}

TEST(NameMapping, LoneSurrogatesHaveNoHostName) {
    std::string out;
    const std::u16string lone[] = {u"\xD800", u"a\xD800" u"b", u"\xDC00"};
    for (const std::u16string& text : lone) EXPECT_FALSE(deviceTextToHost(text.data(), text.size(), out));
}

}  // namespace
