// A file that the desktop cannot open: the tap must not do nothing. Standard error gets a line
// and a message box naming the file and the reason opens over the window; an automation run
// still prints the hand-off first, as scripts rely on it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

struct OpenerCase {
    const char* what;
    const char* opener;  // relative to the fixture, or absolute
    const char* script;  // the opener's text, when the fixture writes it
    const char* reason;  // after the written opener's path; empty: it opens, no box, nothing on standard error
};

void PrintTo(const OpenerCase& c, std::ostream* out) { *out << c.what; }

class OpenFailureTest : public ::testing::TestWithParam<OpenerCase> {};

// A "File Name" search lists the one document; its row is tapped, then the top dialog dumped.
constexpr const char* kTapTheRow = "select 1062 1\ntype 1041 ferry\ncommand 40013\ntap-row 1051 0\ndump\n";

TEST_P(OpenFailureTest, TheBoxAndTheErrorLineNameTheFileAndTheReason) {
    const OpenerCase& c = GetParam();
    testing_support::FixtureTree tree;
    tree.file("files/Ferry.doc", "x");
    std::string opener = c.opener;
    if (c.script != nullptr) {
        tree.file(c.opener, c.script);
        ::chmod(tree.hostPath(c.opener).c_str(), 0755);
        opener = tree.hostPath(c.opener);
    }
    const HostRun run = runHost({"--files", tree.hostPath("files"), "--opener", opener, "--script", "-"}, kTapTheRow);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string file = tree.hostPath("files/Ferry.doc");
    const std::string handOff = "shell-execute open \"\\\\Windows\\\\fexplore.exe\" \"\\\\Ferry.doc\"\n";
    if (*c.reason == '\0') {
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with(handOff + "dialog 108 ")) << run.out;  // still the main window
        return;
    }
    // A written opener's reason starts with its path, which only the fixture knows.
    const std::string reason = c.script != nullptr ? opener + c.reason : c.reason;
    EXPECT_EQ(run.err, "quarrix: cannot open " + file + ": " + reason + "\n");
    EXPECT_EQ(run.out, handOff + "dialog 0 \"Quarrix\" 240x294\n"
                       "control 100 static \"Cannot open " + file + "\\n\\n" + reason + "\" 7,7,226,263\n");
}

INSTANTIATE_TEST_SUITE_P(
    Openers, OpenFailureTest,
    ::testing::Values(
        OpenerCase{"missing", "/nonexistent/opener", nullptr,
                   "cannot start /nonexistent/opener: No such file or directory"},
        OpenerCase{"failing", "opener", "#!/bin/sh\nexit 4\n", " reported failure, exit status 4"},
        OpenerCase{"killed", "opener", "#!/bin/sh\nkill -9 $$\n", " was ended by signal 9"},
        OpenerCase{"working", "opener", "#!/bin/sh\nexit 0\n", ""}),
    [](const auto& instance) { return std::string(instance.param.what); });

TEST(OpenFailureTest, TheUserManualThatCannotBeOpenedIsReportedAndTheBoxEndsWithOk) {
    testing_support::FixtureTree tree;
    tree.folder("files");
    // The menu's "User Manual", then OK on the box: the main window is back on top.
    const HostRun run = runHost({"--files", tree.hostPath("files"), "--opener", "/nonexistent/opener", "--script", "-"},
                                "menu 4\ncommand 1\ndump\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.err.starts_with("quarrix: cannot open /")) << run.err;
    EXPECT_TRUE(run.err.ends_with("/Quarrix_user_manual.htm: cannot start /nonexistent/opener: No such file or directory\n"))
        << run.err;
    EXPECT_NE(run.out.find("\ndialog 108 "), std::string::npos) << run.out;
}

TEST(OpenFailureTest, TheErrorLineCarriesNoControlOfTheFileName) {
    testing_support::FixtureTree tree;
    tree.file("files/Ferry\x1b[2J.doc", "x");
    const HostRun run = runHost({"--files", tree.hostPath("files"), "--opener", "/nonexistent/opener", "--script", "-"},
                                kTapTheRow);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "quarrix: cannot open " + tree.hostPath("files/Ferry\\x1b[2J.doc") +
                           ": cannot start /nonexistent/opener: No such file or directory\n");
}

}  // namespace
}  // namespace testing_support
