#include "filesearch/help_search.h"

#include "core/search_options.h"
#include "tests/filesearch/search_fixture.h"

using namespace quarrix;
using Rows = std::vector<std::string>;

namespace {

class HelpSearch : public testing_support::SearchTest {};

TEST_F(HelpSearch, NameOrExactContent) {
    tree.file("Windows/Calendar.htm", "<html><body>Add a Reminder</body></html>");
    tree.file("Windows/Tasks.htm", "<html><body>Set a Reminder for a task</body></html>");
    tree.file("Windows/page.html", "Reminder");
    tree.file("Windows/Upper.HTM", "Reminder");
    tree.file("Windows/wide.htm", std::string("R\0e\0m\0i\0n\0d\0e\0r\0", 16));  // UTF-16 without a mark
    tree.file("Windows/zero.htm", std::string("ab\0Reminder", 11));
    tree.symlink("Windows/Calendar help.htm", "nowhere");  // cannot be read: listed by its name only
    const std::string cal = "Calendar.htm | \\Windows\\Calendar.htm";
    const std::string calHelp = "Calendar help.htm | \\Windows\\Calendar help.htm";
    const std::string tasks = "Tasks.htm | \\Windows\\Tasks.htm";
    const std::string upper = "Upper.HTM | \\Windows\\Upper.HTM";

    struct Case {
        int32_t matchCase;
        const char* query;
        Rows expected;
    };
    const Case cases[] = {
        {0, "Calendar", {calHelp, cal}},
        {0, "calendar", {calHelp, cal}},
        {1, "calendar", {}},
        {1, "Reminder", {cal, tasks}},          // .HTM is no help page when case counts
        {0, "Reminder", {cal, tasks, upper}},
        {0, "reminder", {}},                     // content is always compared exactly
        {0, "body", {cal, tasks}},               // markup is content too
        {1, "R", {cal, tasks, "wide.htm | \\Windows\\wide.htm"}},  // only a one-byte query finds UTF-16
        {0, "ab", {"zero.htm | \\Windows\\zero.htm"}},
        {0, "Rem", {cal, tasks, upper}},
    };
    for (const Case& c : cases) {
        searchOptions.matchCase = c.matchCase;
        EXPECT_EQ(helpPages(c.query), c.expected) << c.query << " matchCase " << c.matchCase;
    }
}

TEST_F(HelpSearch, LargePageIsSearchedAcrossChunkBoundariesUpToItsFirstZero) {
    // The chunks are 256 KiB: put the match across the first boundary, then a match that lies
    // after a zero byte in a later chunk.
    std::string page(600 * 1024, 'x');
    page.replace(256 * 1024 - 3, 8, "Wireless");
    page[400 * 1024] = '\0';
    page.replace(500 * 1024, 6, "Hidden");
    tree.file("big.htm", page);
    EXPECT_EQ(helpPages("Wireless"), Rows{"big.htm | \\big.htm"});
    EXPECT_EQ(helpPages("Hidden"), Rows{});
}

TEST_F(HelpSearch, TwoHundredPagesAtMost) {
    for (int i = 0; i < 201; ++i) tree.file("help/p" + std::to_string(1000 + i) + ".htm", "topic");
    const Rows rows = helpPages("topic");
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.back(), "p1199.htm | \\help\\p1199.htm");
}

}  // namespace
