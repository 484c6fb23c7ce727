// The "File Name" listing: row texts, what stays of a listed hit, and the table's rows
// reused by the next search.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "filesearch/file_search.h"
#include "platform/posix/device_files.h"
#include "shell/file_rows.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

namespace quarrix {
namespace {

using testing_support::utf8;

// Both times are checked through the unpadded texts the tests expect: 14:07:00 shows as "14:7" and
// 03:05:09 as "3:5", so the nine seconds never appear.
constexpr time_t kJanuary5th2006At1407 = 1136470020;   // 2006-01-05 14:07:00 UTC
constexpr time_t kOctober13th2006At0305 = 1160708709;  // 2006-10-13 03:05:09 UTC

struct Row {
    int position;
    std::string name;
    std::string detail;
};

class RecordingSink : public ResultRowSink {
public:
    // The texts are copied at once because the listing empties a hit's text fields once it is
    // done, so kept pointers would read as empty afterwards.
    void insertRow(int position, const char16_t* name, const char16_t* detail) override {
        rows.push_back({position, utf8(name), utf8(detail)});
    }
    std::vector<Row> rows;
};

class FileRowsTest : public ::testing::Test {
protected:
    // The options are global, so each test starts again from startOptions(); otherwise a type
    // switched on by one test would still be on in the next.
    void SetUp() override {
        tree.file("files/My Documents/Report.doc", std::string(2048, 'x'), kJanuary5th2006At1407);
        tree.file("files/My Documents/Budget.xls", std::string(300, 'y'), kOctober13th2006At0305);
        // "Notes" also contains an "e", yet the search for "e" lists two rows: with the start
        // options a .txt file is no hit.
        tree.file("files/Notes.txt", "n", kOctober13th2006At0305);
        platform::mountDeviceFiles(tree.hostPath("files"));
        searchOptions = startOptions();
    }

    std::vector<Row> search(const char16_t* text) {
        char16_t query[30];
        copyText(query, text);
        RecordingSink sink;
        runFileNameSearch(query, sink);
        return sink.rows;
    }

    testing_support::FixtureTree tree;
};

// The detail is the label, date, time and size with three blanks between them. Budget is expected
// before Report although the setup writes Report first.
TEST_F(FileRowsTest, RowsShowLabelDateAndSize) {
    const auto rows = search(u"e");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].position, 0);
    EXPECT_EQ(rows[0].name, "Budget.xls");
    EXPECT_EQ(rows[0].detail, "Excel   10\\13\\2006   3:5   300 byte");
    EXPECT_EQ(rows[1].position, 1);
    EXPECT_EQ(rows[1].name, "Report.doc");
    EXPECT_EQ(rows[1].detail, "Word   1\\5\\2006   14:7   2048 byte");
}

TEST_F(FileRowsTest, AllFilesHitShowsItsPathAndSixBlanks) {
    searchOptions.fileAllFiles = 1;
    const auto rows = search(u"Notes");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Notes.txt");
    EXPECT_EQ(rows[0].detail, "\\Notes.txt      ");
}

// The lower-case query still finds "Report.doc". After the listing nothing is pending, but the row
// itself stays readable and holds the path.
TEST_F(FileRowsTest, ListedHitsKeepOnlyTheirPath) {
    const auto rows = search(u"report");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(fileHits.pending(), 0);
    const FileHit& hit = fileHits.rows[0];
    EXPECT_EQ(utf8(hit.fullPath), "\\My Documents\\Report.doc");
    for (const char16_t* text : {hit.name, hit.kindLabel, hit.dateText, hit.sizeText, hit.detailText})
        EXPECT_EQ(textLength(text), 0u);
}

// "doc" also occurs in the folder name "My Documents", so the single hit shows that only file
// names are matched.
TEST_F(FileRowsTest, EverySearchListsFromTheFirstRow) {
    ASSERT_EQ(search(u"doc").size(), 1u);
    const auto second = search(u"xls");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].position, 0);
    EXPECT_EQ(second[0].name, "Budget.xls");
    EXPECT_TRUE(search(u"nothing like it").empty());
}

TEST_F(FileRowsTest, TypedFileTypeHitHasAnEmptyLabel) {
    searchOptions.fileCustomType = 1;
    copyText(searchOptions.customTypeText, u".txt");
    const auto rows = search(u"Notes");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].detail, "   10\\13\\2006   3:5   1 byte");
}

// The walk and the listing are called separately here so that the file can be removed between
// them. The temporary query string lives until searchFiles returns.
TEST_F(FileRowsTest, FileGoneBeforeListingHasNoDateOrSize) {
    // The walk finds the file; it is gone by the time its row is composed.
    searchFiles(u"\\", std::u16string(u"REPORT").data());
    std::remove(tree.hostPath("files/My Documents/Report.doc").c_str());
    RecordingSink sink;
    listFileHits(sink);
    ASSERT_EQ(sink.rows.size(), 1u);
    // No size, so no unit: the label and the two separators, as an all-files hit shows.
    EXPECT_EQ(sink.rows[0].detail, "Word" + std::string(6, ' '));
}

TEST_F(FileRowsTest, SizesOfTwoGibibytesAndMoreShowWhole) {
    // Sparse files: the sizes cost no disk. Each is just past a boundary where a 32-bit size
    // turns negative or wraps.
    struct Case {
        const char* name;
        off_t size;
        const char* sizeText;
    };
    // As signed 32-bit numbers these would read -2147483648, -1073741824 and 5. The names are in
    // alphabetical order because rows[i] is compared with cases[i] below.
    const Case cases[] = {
        {"files/At2GiB.doc", off_t{1} << 31, "2147483648"},
        {"files/At3GiB.doc", off_t{3} << 30, "3221225472"},
        {"files/Past4GiB.doc", (off_t{1} << 32) + 5, "4294967301"},
    };
    for (const Case& c : cases) {
        tree.file(c.name, "", kJanuary5th2006At1407);
        // Changing the size also renews the last-write time, so the checks below cover only the
        // start and the end of the detail, not its date.
        ASSERT_EQ(::truncate(tree.hostPath(c.name).c_str(), c.size), 0) << c.name;
    }
    const auto rows = search(u"GiB");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string detail = rows[i].detail;
        EXPECT_TRUE(detail.starts_with("Word   ")) << detail;
        EXPECT_TRUE(detail.ends_with(std::string("   ") + cases[i].sizeText + " byte")) << detail;
    }
}

}  // namespace
}  // namespace quarrix
