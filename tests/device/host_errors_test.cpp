// What the host says, and with which status, when a command line or a script line cannot
// be carried out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/device/device_fixture.h"
#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/guarded_host.h"

namespace testing_support {
namespace {

// One script and all it must leave behind: the output printed before the failing line, and the
// complete error text with its line number.
struct ScriptError {
    const char* script;
    const char* expectedOut;
    const char* expectedErr;
};

// GoogleTest finds this by the namespace of its argument, so it must stay in the same one as
// ScriptError. A failing case is then shown by its error message instead of the bytes of the
// struct.
void PrintTo(const ScriptError& c, std::ostream* out) { *out << c.expectedErr; }

class ScriptErrorTest : public ::testing::TestWithParam<ScriptError> {};

TEST_P(ScriptErrorTest, StopsAtTheLineWithStatus2) {
    const ScriptError& c = GetParam();
    // The script is given as "-", so the host reads its lines from standard input, which runHost
    // fills with the second argument.
    const HostRun run = runHost({"--device", fixtureDevice(), "--script", "-"}, c.script);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, c.expectedOut);
    EXPECT_EQ(run.err, c.expectedErr);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(
        ScriptError{"# a comment\nfly 3\n", "", "error: 2: unknown verb: fly\n"},
        ScriptError{"tap 9999\n", "", "error: 1: no control 9999\n"},
        ScriptError{"tap 1041\n", "", "error: 1: control 1041 is no check box or button\n"},
        ScriptError{"select 1062 8\n", "", "error: 1: list 1062 has no entry 8\n"},
        ScriptError{"select 1062 x\n", "", "error: 1: not a number: x\n"},
        ScriptError{"tap-row 1051 0\n", "", "error: 1: list view 1051 has no row 0\n"},
        ScriptError{"menu 2\n", "", "error: 1: item 2 is a separator\n"},
        ScriptError{"menu 5\n", "", "error: 1: the popup menu has no item 5\n"},
        ScriptError{"screen 0 100\n", "", "error: 1: bad screen size\n"},
        ScriptError{"screen 100\n", "", "error: 1: screen takes 2 numbers\n"},
        ScriptError{"date 1041 2006-01-05\n", "", "error: 1: control 1041 is no date picker\n"},
        ScriptError{"rows 1041\n", "", "error: 1: control 1041 is no list view\n"},
        // What was printed before the failing line stays printed.
        ScriptError{"rows 1051\ncommand 1\ndump\n", "", "error: 3: no dialog is open\n"}));

struct CommandLineError {
    // Owned strings instead of a plain array, as the cases differ in how many arguments they have.
    std::vector<std::string> arguments;
    const char* expectedErr;
};

void PrintTo(const CommandLineError& c, std::ostream* out) { *out << c.expectedErr; }

class CommandLineErrorTest : public ::testing::TestWithParam<CommandLineError> {};

TEST_P(CommandLineErrorTest, SaysWhatIsWrongWithStatus2) {
    // Standard input is empty, so a case with "--script -" has no script line that could fail, and
    // the error must come from the options.
    const HostRun run = runHost(GetParam().arguments, "");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    // The program's name and the closing hint are added here, so the table holds just the part of
    // the message that differs.
    EXPECT_EQ(run.err, std::string("quarrix: ") + GetParam().expectedErr + "\nTry 'quarrix --help'.\n");
}

// In the zoom case "-1" is taken as the value although it starts with a dash. "--home" may stand
// without a folder, so in "--home --device /tmp" the second word is read as an option, and the two
// are then refused together. /etc/passwd serves as a file that exists on any usual Unix system,
// and "/" as a path that is surely a folder.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineErrorTest,
    ::testing::Values(
        CommandLineError{{"--device", "/nonexistent/device", "--script", "-"},
                         "device folder '/nonexistent/device' does not exist"},
        CommandLineError{{"--screen", "240by320", "--script", "-"},
                         "bad screen size '240by320' (expected WxH, for example 240x320)"},
        CommandLineError{{"--screen", "0x320", "--script", "-"},
                         "bad screen size '0x320' (expected WxH, for example 240x320)"},
        CommandLineError{{"--zoom", "-1", "--script", "-"}, "bad zoom '-1' (expected 1 to 8)"},
        CommandLineError{{"--files"}, "--files needs a value"},
        CommandLineError{{"--files", "/nonexistent/files", "--script", "-"},
                         "files folder '/nonexistent/files' does not exist"},
        CommandLineError{{"--colour", "red"}, "unknown option '--colour'"},
        // A file where a folder is meant is told as such, not as missing.
        CommandLineError{{"--device", "/etc/passwd", "--script", "-"}, "device folder '/etc/passwd' is a file, not a folder"},
        CommandLineError{{"--mail", "/etc/passwd", "--script", "-"}, "mail folder '/etc/passwd' is a file, not a folder"},
        CommandLineError{{"--home", "/etc/passwd", "--script", "-"}, "home folder '/etc/passwd' is a file, not a folder"},
        CommandLineError{{"--home", "/nonexistent/home", "--check"}, "home folder '/nonexistent/home' does not exist"},
        CommandLineError{{"--home", "--device", "/tmp", "--check"},
                         "--home and --device each name a whole device: give one of them"},
        CommandLineError{{"--script", "/nonexistent/script"},
                         "cannot read script '/nonexistent/script': No such file or directory"},
        CommandLineError{{"--script", "/"}, "cannot read script '/': it is a folder"}));

TEST(HostTest, AScriptThatCannotBeReadSaysWhyWithStatus2) {
    testing_support::FixtureTree tree;
    tree.file("locked.script", "dump\n");
    ASSERT_EQ(chmod(tree.hostPath("locked.script").c_str(), 0), 0);
    GuardOptions options;
    // The superuser could read the file in spite of mode 0, and the expected error would then not
    // appear when the tests run as root.
    options.withoutPrivileges = true;
    const GuardedRun run = runGuardedHost({"--script", tree.hostPath("locked.script")}, options);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quarrix: cannot read script '" + tree.hostPath("locked.script") +
                           "': Permission denied\nTry 'quarrix --help'.\n");
}

TEST(HostTest, HelpNamesEveryOption) {
    const HostRun run = runHost({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    // Each option is looked for together with its value's placeholder, so rewording "--screen WxH"
    // in the help fails here too.
    for (const char* option : {"--device DIR", "--home [DIR]", "--files DIR", "--screen WxH", "--zoom N", "--script FILE", "--help"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(HostTest, FilesOptionReplacesTheDevicesFileSystem) {
    // The device stays the same and its file system is narrowed to one of its own folders, so any
    // difference comes from --files. Status 0 matters for the empty output: it shows that the
    // script ran through to its "rows" line.
    const HostRun run = runHost({"--device", fixtureDevice(), "--files", fixtureDevice() + "/files/Windows",
                                 "--script", "-"},
                                "type 1041 .\nselect 1062 1\ncommand 40013\nrows 1051\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");  // the Windows folder holds no document
}

// Reads a PNG's width and height from its header.
bool pngSize(const std::string& png, unsigned& width, unsigned& height) {
    // The width and height end at byte 24: 8 bytes of signature, 4 of length, 4 of chunk type,
    // then 4 for each number. The comparison starts at byte 1 because the signature's first byte
    // is no letter. On false, width and height are left as they were.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return false;
    // PNG stores numbers with the highest byte first: 00 00 01 40 gives 1 * 256 + 64 = 320. The
    // cast to unsigned char is needed where char is signed; without it the F0 of a width of 240
    // would be widened to FFFFFFF0.
    auto word = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) | (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    width = word(16);
    height = word(20);
    return true;
}

TEST(HostTest, ShotSavesTheScreenAtItsSize) {
    const std::string dir = ::testing::TempDir();
    // The first file name has a space in it, so "shot" must take the rest of the line as its path.
    // Changing the screen between the two shots shows that the size in force at that moment is
    // used, not the one from the command line.
    const HostRun run = runHost({"--device", fixtureDevice(), "--screen", "240x320", "--script", "-"},
                                "shot " + dir + "/portrait shot.png\nscreen 320 240\nshot " + dir + "/landscape.png\n");
    // Stops here with the host's own message if the script failed, before files are read that may
    // not have been written.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    unsigned width = 0, height = 0;
    ASSERT_TRUE(pngSize(readFile(dir + "/portrait shot.png"), width, height));
    EXPECT_EQ(width, 240u);
    EXPECT_EQ(height, 320u);
    ASSERT_TRUE(pngSize(readFile(dir + "/landscape.png"), width, height));
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 240u);
}

}  // namespace
}  // namespace testing_support
