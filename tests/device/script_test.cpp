// Automation scripts run on the fixture device: each scripts/NAME.script prints exactly
// scripts/NAME.expected and ends with status 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/device/device_fixture.h"
#include "tests/device/host_run.h"

namespace testing_support {
namespace {

// Runs while the parameterised tests are being registered, before a test body starts. A missing
// scripts folder makes directory_iterator throw.
std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QUARRIX_SCRIPTS_DIR))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    // The iteration order of a directory is unspecified; sorting keeps the test order the same on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, PrintsWhatIsExpected) {
    const std::string base = std::string(QUARRIX_SCRIPTS_DIR) + "/" + GetParam();
    const HostRun run = runHost({"--device", fixtureDevice(), "--script", base + ".script"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    // A missing .expected file reads as empty text, so a script that prints anything then fails
    // here.
    EXPECT_EQ(run.out, readFile(base + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(scriptNames()),
                         [](const auto& instance) {
                             // Test names may hold just letters, digits and underscores, hence the
                             // replacement. Names must stay distinct after it: "a-b" and "a_b"
                             // would clash.
                             std::string name = instance.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace testing_support
