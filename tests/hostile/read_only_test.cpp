// Searching every item type and opening every row leaves the device tree exactly as it was:
// the same entries, contents, times, owners and permissions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/hostile/device_scripts.h"
#include "tests/hostile/device_sweep.h"
#include "tests/hostile/tree_snapshot.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

// The record sees every kind of change a careless reader could make, so its silence in the
// tests below means something.
TEST(ReadOnly, TheTreeRecordSeesEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(const std::string& root)> change;
        const char* line;
    };
    const Case cases[] = {
        {"same-size rewrite", [](const std::string& r) { std::ofstream(r + "/a/file") << "XYZ"; }, "changed: a/file"},
        {"permissions", [](const std::string& r) { chmod((r + "/a/file").c_str(), 0600); }, "changed: a/file"},
        {"folder permissions", [](const std::string& r) { chmod((r + "/a").c_str(), 0700); }, "changed: a:"},
        {"modification time", [](const std::string& r) {
             const utimbuf times{1000, 1000};
             utime((r + "/a/file").c_str(), &times);
         }, "changed: a/file"},
        {"new file", [](const std::string& r) { std::ofstream(r + "/a/new"); }, "appeared: a/new"},
        {"removed file", [](const std::string& r) { unlink((r + "/a/file").c_str()); }, "vanished: a/file"},
        {"link retargeted", [](const std::string& r) {
             unlink((r + "/link").c_str());
             symlink("elsewhere", (r + "/link").c_str());
         }, "changed: link"},
    };
    for (const Case& c : cases) {
        testing_support::FixtureTree tree;
        tree.file("a/file", "abc", 1147262400);
        tree.symlink("link", "a/file");
        const TreeSnapshot before = snapshotTree(tree.root());
        c.change(tree.root());
        const std::vector<std::string> lines = treeDifferences(before, snapshotTree(tree.root()));
        bool seen = false;
        for (const std::string& line : lines) seen = seen || line.rfind(c.line, 0) == 0;
        EXPECT_TRUE(seen) << c.what << ": " << ::testing::PrintToString(lines);
    }
}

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
}  // namespace testing_support
