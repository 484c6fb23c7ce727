/*
 * Checks the search that covers all items: files match by name whatever their type, and help pages
 * match by content too. Each test fills the fixture tree, sets the shared searchOptions and
 * compares the rows that walk returns, in order.
 */
#include "filesearch/all_items_walk.h"

#include "core/search_options.h"
#include "tests/filesearch/search_fixture.h"

using namespace quarrix;
using Rows = std::vector<std::string>;

namespace {

class AllItemsWalk : public testing_support::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        tree.file("docs/Report.doc");
        tree.file("docs/report.txt");
        tree.file("docs/old report.pwi");
        // The folder is called "report" but must give no row itself, and its file must not match
        // through the path.
        tree.file("docs/report/inside.bin");
        tree.file("Windows/report.htm", "the report page");
        tree.file("Windows/Setup.htm", "<p>Wireless settings</p>");
    }
};

TEST_F(AllItemsWalk, EveryFileByNameAndHelpPagesByContentWhateverTheFileOptions) {
    // With both options off, Report.doc can be listed just because the walk ignores them.
    searchOptions.fileWord = searchOptions.fileExcel = 0;
    const std::string page = "report.htm | \\Windows\\report.htm";
    struct Case {
        int32_t matchCase;
        const char* query;
        Rows expected;
    };
    // Match case affects names: "report" loses Report.doc when it is on. Page content is compared
    // exactly in both modes, so "Wireless" finds Setup.htm with either setting and "wireless"
    // finds nothing. report.htm matches by name and by content, yet has one row.
    const Case cases[] = {
        {0, "report", {page, "Report.doc | \\docs\\Report.doc", "old report.pwi | \\docs\\old report.pwi",
                       "report.txt | \\docs\\report.txt"}},
        {1, "report", {page, "old report.pwi | \\docs\\old report.pwi", "report.txt | \\docs\\report.txt"}},
        {0, "Wireless", {"Setup.htm | \\Windows\\Setup.htm"}},
        {1, "Wireless", {"Setup.htm | \\Windows\\Setup.htm"}},
        {0, "wireless", {}},
        {0, "inside", {"inside.bin | \\docs\\report\\inside.bin"}},
    };
    for (const Case& c : cases) {
        searchOptions.matchCase = c.matchCase;
        Rows rows = walk(c.query);
        EXPECT_EQ(rows, c.expected) << c.query << " matchCase " << c.matchCase;
    }
    EXPECT_EQ(searchOptions.fileWord, 0);  // the walk changes no option
}

TEST_F(AllItemsWalk, TwoHundredFilesAtMost) {
    // Starting at 1000 gives the numbers equal length, so name order is number order: of item1000
    // to item1200, the last is cut off.
    for (int i = 0; i < 201; ++i) tree.file("many/item" + std::to_string(1000 + i));
    const Rows rows = walk("item");
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.back(), "item1199 | \\many\\item1199");
}

}  // namespace
