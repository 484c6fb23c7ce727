// A device's contacts, calendar and tasks folders in a temporary tree, mounted as the
// personal-information store and logged on to, with the options at their start values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture_tree.h"

namespace testing_support {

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
