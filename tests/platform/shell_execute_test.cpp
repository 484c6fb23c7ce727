/*
 * Checks how a request to open a device file becomes the start of a host program, by putting a
 * small shell script in place of the desktop opener. The fixture maps the device's files and the
 * program's folder into a temporary tree; the script writes down its arguments, and the tests
 * compare them with the host path they expect. Opener, mounts and recorder are settings of the
 * whole process, so SetUp sets them afresh for each test.
 */
#include "platform/shellexec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "platform/posix/device_files.h"
#include "platform/shellexec/shell_execute_host.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

using namespace platform;
using testing_support::utf16;

namespace {

// A launcher that records the arguments it was started with, one a line, after their count.
class RecordingLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        // Written under another name and then renamed, so that `record` appears only when
        // complete; recorded() takes its existence as the sign that the script is done.
        tree.file("launcher", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$QUARRIX_TEST_RECORD.tmp\"\n"
                              "mv \"$QUARRIX_TEST_RECORD.tmp\" \"$QUARRIX_TEST_RECORD\"\n");
        chmod(tree.hostPath("launcher").c_str(), 0755);
        record = tree.hostPath("record");
        setenv("QUARRIX_TEST_RECORD", record.c_str(), 1);
        mountDeviceFiles(tree.hostPath("files"));
        setDesktopOpener(tree.hostPath("launcher"));
        setProgramFolder(tree.hostPath("manual"));
        setShellExecuteRecorder(nullptr);
    }
    void TearDown() override { setDesktopOpener("xdg-open"); }

    // What the launcher recorded; waits for it to finish (a few seconds at most).
    std::string recorded() {
        // At most 500 waits of 10 ms, 5 seconds. If nothing was started the text comes back empty
        // and the comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::FixtureTree tree;
    std::string record;
};

TEST_F(RecordingLauncher, FileExplorerOpensThatVeryFileAndRunsNothingElse) {
    // Spaces, quotes, `&`, `;` and two command substitutions: a shell reading this name would
    // split it or run touch. A count of 1 and the unchanged path show that it arrived as a single
    // argument.
    const std::string name = "-rf $(touch pwned); `touch pwned2` 'q\" & x.doc";
    tree.file("files/My Documents/" + name);
    const std::u16string path = u"\\My Documents\\" + utf16(name);
    ASSERT_TRUE(shellExecute(nullptr, u"open", u"\\Windows\\fexplore.exe", path.c_str(), nullptr, kShowNormal));
    EXPECT_EQ(recorded(), "1\n" + tree.hostPath("files/My Documents/" + name) + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(tree.hostPath("pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST_F(RecordingLauncher, ManualOpensFromTheProgramsFolder) {
    // Here the document is the file and the explorer the parameter, the reverse of the test above;
    // still only the document's host path reaches the launcher.
    ASSERT_TRUE(shellExecute(nullptr, u"open", u"\\Program Files\\Quarrix\\Quarrix_user_manual.htm",
                             u"\\Windows\\fexplore.exe", nullptr, kShowNormal));
    EXPECT_EQ(recorded(), "1\n" + tree.hostPath("manual/Quarrix_user_manual.htm") + "\n");
}

TEST_F(RecordingLauncher, NothingStartsForPathsThatLeadNowhere) {
    // In turn: empty, without a leading backslash, climbing above the device's root, and climbing
    // out of the program's folder.
    const char16_t* paths[] = {u"", u"relative.doc", u"\\..\\outside.doc", u"\\Program Files\\Quarrix\\..\\x"};
    for (const char16_t* path : paths) {
        EXPECT_FALSE(shellExecute(nullptr, u"open", u"\\Windows\\fexplore.exe", path, nullptr, kShowNormal))
            << testing_support::utf8(path);
    }
}

TEST_F(RecordingLauncher, UnderAutomationTheTextsAreRecordedInstead) {
    std::u16string seen;
    setShellExecuteRecorder([&](std::u16string_view verb, std::u16string_view file, std::u16string_view parameters) {
        seen = std::u16string(verb) + u"|" + std::u16string(file) + u"|" + std::u16string(parameters);
    });
    EXPECT_TRUE(shellExecute(nullptr, u"open", u"\\Windows\\fexplore.exe", u"\\a b.doc", nullptr, kShowNormal));
    EXPECT_EQ(seen, u"open|\\Windows\\fexplore.exe|\\a b.doc");
    // The recorder refers to the local `seen`, so it is removed before that goes.
    setShellExecuteRecorder(nullptr);
    // An absent file cannot be waited for; the pause gives a launcher started by mistake time to
    // leave its record.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(ModuleFileName, IsTheProgramsOwnFileCutToFit) {
    char16_t full[64];
    moduleFileName(full, 64);
    EXPECT_EQ(std::u16string(full), u"\\Program Files\\Quarrix\\Quarrix.exe");
    char16_t cut[5];
    // Room for 5 units is 4 of text and the terminating zero, and the count returned leaves the
    // zero out.
    EXPECT_EQ(moduleFileName(cut, 5), 4u);
    EXPECT_EQ(std::u16string(cut), u"\\Pro");
}

}  // namespace
