// A device's contacts, calendar and tasks folders in a temporary tree, mounted as the
// personal-information store and logged on to, with the options at their start values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search_options.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {

// The option groups of the contact search, each a field of the options record.
using ContactGroup = int32_t quarrix::SearchOptions::*;
inline constexpr ContactGroup kPersonal = &quarrix::SearchOptions::contactPersonal;
inline constexpr ContactGroup kHome = &quarrix::SearchOptions::contactHome;
inline constexpr ContactGroup kWork = &quarrix::SearchOptions::contactWork;
inline constexpr ContactGroup kEmailWeb = &quarrix::SearchOptions::contactEmailWeb;
inline constexpr ContactGroup kNotes = &quarrix::SearchOptions::contactNotes;
inline constexpr ContactGroup kCategories = &quarrix::SearchOptions::contactCategories;
inline constexpr ContactGroup kAllGroups[] = {kPersonal, kHome, kWork, kEmailWeb, kNotes, kCategories};

// Ticks the one group and clears the others.
inline void onlyGroup(ContactGroup group) {
    for (ContactGroup each : kAllGroups) quarrix::searchOptions.*each = each == group ? 1 : 0;
}

// The VTIMEZONE of Europe/Berlin as calendar programs write it, with its rules.
inline constexpr const char* kBerlinZone =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

class PimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each runs the search with its own copy of the query, as the search run does, and
    // returns the listed rows as "name | detail".
    std::vector<std::string> contacts(const std::string& query);
    std::vector<std::string> appointments(const std::string& query);
    std::vector<std::string> tasks(const std::string& query);

    // A vCard 3.0 of the given content lines, and a calendar of the given components.
    static std::string vcard(const std::string& lines);
    static std::string calendar(const std::string& components);

    // What the store was asked to display since the test began: "KIND IDENTITY".
    std::vector<std::string> displayed;
    FixtureTree tree;
};

}  // namespace testing_support
