// Every item type searched and every row opened on the hostile device: no hang (each host
// run is killed and failed after 60 s), no crash, no sanitizer report, nothing changed on
// disk, and only what is there listed.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/hostile/device_scripts.h"
#include "tests/hostile/device_sweep.h"
#include "tests/hostile/hostile_device.h"
#include "tests/hostile/tree_snapshot.h"

namespace testing_support {
namespace {

constexpr int kFileName = 1, kTasks = 2, kAppointment = 3, kContact = 4, kHelp = 5;

int rowsHolding(const std::vector<std::string>& rows, const std::string& text) {
    int count = 0;
    for (const std::string& row : rows) count += row.find(text) != std::string::npos;
    return count;
}

class HostileDeviceTest : public ::testing::Test {
protected:
    HostileDevice device;
    const std::set<std::string> churn{HostileDevice::kChurnFolder};
};

TEST_F(HostileDeviceTest, EverySearchAndOpeningEndsAndChangesNothingWhileFilesGrowAndVanish) {
    const TreeSnapshot before = snapshotTree(device.root(), churn);
    device.startChurn();
    const DeviceSweep sweep = sweepDevice(device.root(), "hostile");
    device.stopChurn();

    EXPECT_EQ(sweep.faults, std::vector<std::string>{});
    EXPECT_EQ(treeDifferences(before, snapshotTree(device.root(), churn)), std::vector<std::string>{});

    const auto& files = sweep.rows[kFileName];
    EXPECT_TRUE(anyRowHolds(files, "hostile report.doc"));
    EXPECT_TRUE(anyRowHolds(files, "hostile back"));
    // Root reads the locked folder; the test without privileges shows the other side.
    if (geteuid() == 0) {
        EXPECT_TRUE(anyRowHolds(files, "hostile inside.doc"));
    }
    // The deep chain's shallow file is listed; the one past the path width is passed over.
    EXPECT_EQ(rowsHolding(files, "hostile deep.doc"), 1);
    EXPECT_TRUE(anyRowHolds(sweep.rows[kHelp], "hostile giant.htm"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kEmail], "hostile plain"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kEmail], "hostile mbox plain"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kContact], "Hostile,Whole"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kContact], "Hostile,Soft"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kAppointment], "hostile meeting"));
    EXPECT_TRUE(anyRowHolds(sweep.rows[kTasks], "hostile chore"));
    EXPECT_GE(sweep.rows[kAllItems].size(), files.size());
}

TEST_F(HostileDeviceTest, GiantPageIsSearchedUpToItsFirstZeroByte) {
    GuardOptions guard;
    guard.input = searchLines(kHelp, "giant head") + searchLines(kHelp, "giant tail");
    const GuardedRun run = runGuardedHost({"--device", device.root(), "--script", "-"}, guard);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << firstFault(run);
    const auto rows = rowsPerType(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rowsHolding(rows[0], "hostile giant.htm"), 1);
    EXPECT_EQ(rowsHolding(rows[1], "hostile giant.htm"), 0);
}

// What the device's files hold never reaches the host's error output, where it could pass
// for the host's own words (or carry terminal controls): the store passes over what it
// cannot read without a word.
TEST_F(HostileDeviceTest, BrokenFilesLeaveNoTraceOnTheErrorOutput) {
    GuardOptions guard;
    guard.input = searchLines(kTasks, "hostile") + searchLines(kAppointment, "hostile") +
                  searchLines(kContact, "hostile") + searchLines(kEmail, "hostile");
    const GuardedRun run = runGuardedHost({"--device", device.root(), "--script", "-"}, guard);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err.find("hostile"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("BEGIN:"), std::string::npos) << run.err;
}

TEST_F(HostileDeviceTest, UnreadableFoldersAndFilesGiveNothingToAReaderWithoutPrivileges) {
    const TreeSnapshot before = snapshotTree(device.root(), churn);
    GuardOptions guard;
    guard.withoutPrivileges = true;
    const DeviceSweep sweep = sweepDevice(device.root(), "hostile", guard);

    EXPECT_EQ(sweep.faults, std::vector<std::string>{});
    EXPECT_EQ(treeDifferences(before, snapshotTree(device.root(), churn)), std::vector<std::string>{});
    EXPECT_TRUE(anyRowHolds(sweep.rows[kFileName], "hostile report.doc"));
    EXPECT_FALSE(anyRowHolds(sweep.rows[kFileName], "hostile inside.doc"));
    EXPECT_FALSE(anyRowHolds(sweep.rows[kEmail], "hostile draft"));
    EXPECT_FALSE(anyRowHolds(sweep.rows[kEmail], "hostile locked draft"));
}

// The device check reads every file the searches would, and what a reader without privileges
// cannot open it names as passed over, unreadable, instead of counting it or stopping at it.
TEST_F(HostileDeviceTest, TheCheckNamesWhatAReaderWithoutPrivilegesCannotRead) {
    const TreeSnapshot before = snapshotTree(device.root(), churn);
    GuardOptions guard;
    guard.withoutPrivileges = true;
    const GuardedRun run = runGuardedHost({"--device", device.root(), "--check"}, guard);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << firstFault(run);
    EXPECT_EQ(firstFault(run), "");
    EXPECT_EQ(treeDifferences(before, snapshotTree(device.root(), churn)), std::vector<std::string>{});
    for (const char* line : {"\n  passed over: locked/ (cannot be read: Permission denied)\n",
                             "\n  passed over: hostile fifo.vcf (not a regular file)\n",
                             "\n  passed over: hostile locked/ (cannot be read: Permission denied)\n",
                             "\n  passed over: hostile-unreadable.ics (unreadable)\n",
                             "\n    passed over: Hostile/.Drafts/cur/10.unreadable:2,D (unreadable)\n",
                             "\n    passed over: HostileBox/Drafts (cannot be read: Permission denied)\n",
                             "\n    passed over: HostileBox/Sent (not a regular file)\n",
                             "\n    Deleted Items: HostileBox/Trash, 20005 messages\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    // The deep chain is named where it leaves the device's paths behind.
    EXPECT_NE(run.out.find("\n  passed over: deep/" + std::string(200, 'd') + "/"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/ (nothing below it fits the device's paths of 4095 characters)\n"), std::string::npos);
}

}  // namespace
}  // namespace testing_support
