// The automation's `rows` output: one line a row, columns split by tabs, so a tab or a line
// break inside a row's text must come out escaped, as the quoted texts of `dump` are, and no
// control character of a name (an escape sequence, a C1 control) may reach the terminal.
#include <gtest/gtest.h>

#include "tests/device/host_run.h"
#include "tests/support/fixture_tree.h"

namespace testing_support {
namespace {

constexpr time_t kJanuary5th2006At1405 = 1136469900;

TEST(RowsOutputTest, TabsLineBreaksQuotesBackslashesAndControlsInARowAreEscaped) {
    testing_support::FixtureTree tree;
    for (const char* name : {"Csi\xc2\x9b" "2J.doc", "Esc\x1b]2;x\a.doc", "Line\nbreak.doc", "Quote\"d.doc", "Tab\there.doc"})
        tree.file(std::string("files/") + name, "x", kJanuary5th2006At1405);
    // A "File Name" search for "." lists all five, in the byte order of their names.
    const HostRun run = runHost({"--files", tree.hostPath("files"), "--script", "-"},
                                "select 1062 1\ntype 1041 .\ncommand 40013\nrows 1051\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out,
              "0\tCsi\\xc2\\x9b2J.doc\tWord   1\\\\5\\\\2006   14:5   1 byte\n"
              "1\tEsc\\x1b]2;x\\x07.doc\tWord   1\\\\5\\\\2006   14:5   1 byte\n"
              "2\tLine\\nbreak.doc\tWord   1\\\\5\\\\2006   14:5   1 byte\n"
              "3\tQuote\\\"d.doc\tWord   1\\\\5\\\\2006   14:5   1 byte\n"
              "4\tTab\\there.doc\tWord   1\\\\5\\\\2006   14:5   1 byte\n");
}

}  // namespace
}  // namespace testing_support
