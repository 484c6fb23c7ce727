// A fixture tree mounted as the device's file system, with the options and hit tables of the
// file-system searches back at their start state for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture_tree.h"

namespace testing_support {

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each runs the search with its own copy of the query (as the search run does), returns
    // the rows of this search as "name | label | path" texts, and marks them listed.
    std::vector<std::string> files(const std::string& query);
    std::vector<std::string> helpPages(const std::string& query);
    std::vector<std::string> notes(const std::string& query);
    std::vector<std::string> walk(const std::string& query);

    FixtureTree tree;
};

// Runs body in a child process without root's right to read everything, so that folders a
// test makes unreadable really are; returns the child's exit status (0 when body returned true).
int runWithoutPrivileges(bool (*body)(const std::string& root), const std::string& root);

}  // namespace testing_support
