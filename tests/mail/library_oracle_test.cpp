#include <gtest/gtest.h>

#include "tests/mail/reader_oracles.h"

namespace {

TEST(Oracles, Placeholder) { EXPECT_EQ(testing_support::base64Difference("QUJD", 1), ""); }

}  // namespace
