// Searching every item type and opening every row leaves the device tree exactly as it was:
// the same entries, contents, times, owners and permissions.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/hostile/device_scripts.h"
#include "tests/hostile/device_sweep.h"
#include "tests/hostile/tree_snapshot.h"
#include "tests/support/fixture_tree.h"

namespace hostile {
namespace {

TEST(ReadOnly, SearchingAndOpeningEverythingOnTheSampleDeviceChangesNothing) {
    testing_support::FixtureTree tree;
    const std::string device = tree.hostPath("device");
    std::filesystem::copy(QUARRIX_SAMPLE_DEVICE, device,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    const TreeSnapshot before = snapshotTree(device);
    ASSERT_GT(before.size(), 20u);

    const DeviceSweep sweep = sweepDevice(device, "e");

    EXPECT_EQ(sweep.faults, std::vector<std::string>{});
    // Every type found something, so every kind of row was opened.
    for (int type = 0; type < kItemTypeCount; ++type) EXPECT_FALSE(sweep.rows[type].empty()) << "type " << type;
    EXPECT_EQ(treeDifferences(before, snapshotTree(device)), std::vector<std::string>{});
}

}  // namespace
}  // namespace hostile
