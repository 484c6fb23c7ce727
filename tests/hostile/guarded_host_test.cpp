// The deadline that every hostile run relies on: a host that does not end is killed and the
// run is marked, instead of stalling the suite.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/guarded_host.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

TEST(GuardedHost, AHostThatNeverEndsIsKilledAtTheDeadline) {
    FixtureTree tree;
    // Reading a script from a FIFO that nobody writes blocks forever.
    tree.fifo("script");
    GuardOptions guard;
    guard.timeoutSeconds = 2;
    const auto start = std::chrono::steady_clock::now();
    const GuardedRun run = runGuardedHost({"--device", tree.root(), "--script", tree.hostPath("script")}, guard);
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 128 + 9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(GuardedHost, AFailedScriptLineIsReportedAsAFault) {
    FixtureTree tree;
    GuardOptions guard;
    guard.input = "tap 999999\n";
    const GuardedRun run = runGuardedHost({"--device", tree.root(), "--script", "-"}, guard);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(firstFault(run).rfind("error: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace testing_support
