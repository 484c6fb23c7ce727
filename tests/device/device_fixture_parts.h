// The parts of the fixture device beyond its files: contacts, calendar, tasks and mail.
#pragma once

#include "tests/support/fixture_tree.h"

namespace testing_support {

void addPersonalItems(const testing_support::FixtureTree& tree);
void addMail(const testing_support::FixtureTree& tree);

}  // namespace testing_support
