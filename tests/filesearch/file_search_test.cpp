/*
 * Checks the file search by category: which names and extensions each option accepts, what label a
 * row gets, and how many rows there can be. Tests set the global searchOptions, call files with a
 * query and compare rows of name, label and path. A search can also write to those options, so a
 * test that runs several must set again what it relies on.
 */
#include "filesearch/file_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "tests/filesearch/search_fixture.h"
#include "tests/support/text.h"

using namespace quarrix;
using Rows = std::vector<std::string>;

namespace {

class FileSearch : public testing_support::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Plan.doc and plan.DOC are separate files, so the fixture needs a file system that
        // distinguishes case. The near misses matter as well: .mpg and .jpeg belong to no
        // category, and "atxt" ends in txt without a dot.
        for (const char* name : {"Plan.doc", "plan.psw", "plan.DOC", "plan.txt", "movie.mpg", "clip.avi",
                                 "film.MPEG", "song.WAV", "tune.mp3", "photo.jpeg", "pic.JPG", "Budget 2006.xls",
                                 "deck.ppt", "a.txt", "atxt", "doc.psw"}) {
            tree.file(std::string("My Documents/") + name);
        }
    }
    // Clears just the Word and Excel options before setting the chosen one; another category
    // switched on earlier stays on.
    static void only(int32_t SearchOptions::*option) {
        searchOptions.fileWord = searchOptions.fileExcel = 0;
        searchOptions.*option = 1;
    }
    // Rows of files in "My Documents": each pair is a name and the label it is listed with.
    static Rows docs(std::initializer_list<std::pair<const char*, const char*>> rows) {
        Rows out;
        for (const auto& [name, label] : rows) {
            out.push_back(std::string(name) + " | " + label + " | \\My Documents\\" + name);
        }
        return out;
    }
};

TEST_F(FileSearch, CategoriesFollowTheCaseMode) {
    struct Case {
        const char* what;
        int32_t SearchOptions::*option;
        int32_t matchCase;
        const char* query;
        Rows expected;  // "name label", path implied
    };
    // Match case applies to the query and the extension alike. For "plan" with case on, Plan.doc
    // fails on its name and plan.DOC on its extension, which leaves plan.psw. In the same way "n"
    // finds tune.mp3 but not song.WAV, whose name matches and whose extension does not.
    const Case cases[] = {
        {"word ignoring case", &SearchOptions::fileWord, 0, "plan",
         docs({{"Plan.doc", "Word"}, {"plan.DOC", "Word"}, {"plan.psw", "Word"}})},
        {"word matching case", &SearchOptions::fileWord, 1, "plan", docs({{"plan.psw", "Word"}})},
        {"the query covers the extension", &SearchOptions::fileWord, 0, "doc",
         docs({{"Plan.doc", "Word"}, {"doc.psw", "Word"}, {"plan.DOC", "Word"}})},
        {"excel", &SearchOptions::fileExcel, 0, "get 2", docs({{"Budget 2006.xls", "Excel"}})},
        {"power point", &SearchOptions::filePowerPoint, 0, "deck", docs({{"deck.ppt", "Power Point"}})},
        {"photo ignoring case (.jpeg is no photo)", &SearchOptions::filePhoto, 0, "p", docs({{"pic.JPG", "Photo"}})},
        {"photo matching case", &SearchOptions::filePhoto, 1, "p", {}},
        {"video and music ignoring case (.mpg is neither)", &SearchOptions::fileVideoMusic, 0, ".",
         docs({{"clip.avi", "Video"}, {"film.MPEG", "Video"}, {"song.WAV", "Music"}, {"tune.mp3", "Music"}})},
        {"video and music matching case", &SearchOptions::fileVideoMusic, 1, "n", docs({{"tune.mp3", "Music"}})},
    };
    for (const Case& c : cases) {
        // Run again for each case because only() does not clear the category that the previous
        // case switched on.
        SetUp();
        only(c.option);
        searchOptions.matchCase = c.matchCase;
        EXPECT_EQ(files(c.query), c.expected) << c.what;
    }
}

TEST_F(FileSearch, DefaultsListWordAndExcelOnly) {
    EXPECT_EQ(files("a"), docs({{"Plan.doc", "Word"}, {"plan.DOC", "Word"}, {"plan.psw", "Word"}}));
    EXPECT_EQ(files("2006"), docs({{"Budget 2006.xls", "Excel"}}));
}

TEST_F(FileSearch, TypedFileTypeAddsItsOwnUnlabelledRow) {
    searchOptions.fileCustomType = 1;
    copyText(searchOptions.customTypeText, u"txt");  // no dot: "atxt" is one too
    // The typed text is compared with the end of the name, which is why "atxt" matches. The Budget
    // row comes from the Excel option, still on by default: the typed type adds to the categories
    // and does not replace them.
    EXPECT_EQ(files("t"), docs({{"Budget 2006.xls", "Excel"}, {"a.txt", ""}, {"atxt", ""}, {"plan.txt", ""}}));

    searchOptions.fileWord = 1;
    copyText(searchOptions.customTypeText, u".doc");
    searchOptions.matchCase = 1;
    // One file accepted by two rules gives two rows, told apart by the label.
    EXPECT_EQ(files("Plan"), docs({{"Plan.doc", "Word"}, {"Plan.doc", ""}}));  // the Word row first

    copyText(searchOptions.customTypeText, u".doc");
    searchOptions.matchCase = 0;
    // Called for its effect on customTypeText, not for its rows. Since a search that ignores case
    // changes the text in place, the text has to be copied in again before a search that matches
    // case.
    files("zzz");
    EXPECT_EQ(testing_support::utf8(searchOptions.customTypeText), ".DOC");  // left upper-cased

    // With the categories off, the one row for tune.mp3 can come just from the empty type.
    searchOptions.fileWord = searchOptions.fileExcel = 0;
    searchOptions.customTypeText[0] = 0;  // an empty type accepts every file
    EXPECT_EQ(files("tune").size(), 1u);
}

TEST_F(FileSearch, AllFilesListsEachFileOnceWithItsPathAsLabelAndSwitchesTheOthersOff) {
    searchOptions.fileAllFiles = 1;
    searchOptions.filePhoto = searchOptions.fileVideoMusic = searchOptions.fileCustomType = 1;
    const Rows rows = files("plan");
    const std::string p = "\\My Documents\\";
    // Plan.doc would also qualify as a Word file, but must appear once, with its path in the label
    // column and the "all" mark at the end.
    EXPECT_EQ(rows, (Rows{"Plan.doc | " + p + "Plan.doc | " + p + "Plan.doc | all",
                          "plan.DOC | " + p + "plan.DOC | " + p + "plan.DOC | all",
                          "plan.psw | " + p + "plan.psw | " + p + "plan.psw | all",
                          "plan.txt | " + p + "plan.txt | " + p + "plan.txt | all"}));
    const SearchOptions& o = searchOptions;
    // The search itself clears these options in the global and leaves them cleared, so the
    // categories stay off until the options are set again.
    EXPECT_EQ((std::array{o.fileWord, o.fileExcel, o.filePowerPoint, o.filePhoto, o.fileVideoMusic, o.fileCustomType}),
              (std::array{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.fileAllFiles, 1);

    // The next search without the rule writes over those rows with allFilesHit 0.
    searchOptions = startOptions();
    // The rows are reused, so a mark left from the previous search would show up here as a
    // trailing "all".
    EXPECT_EQ(files("plan"), docs({{"Plan.doc", "Word"}, {"plan.DOC", "Word"}, {"plan.psw", "Word"}}));
}

TEST_F(FileSearch, FoldersAreEnteredButNeverListed) {
    // The folder plans.doc fits both the query and the Word extension, yet gives no row. The file
    // inside does not match "plans" either, since its name is compared and not its path.
    tree.file("plans/plans.doc/inner plan.doc");
    EXPECT_EQ(files("plans"), Rows{});
    const Rows rows = files("inner");
    EXPECT_EQ(rows, Rows{"inner plan.doc | Word | \\plans\\plans.doc\\inner plan.doc"});
}

TEST_F(FileSearch, TwoHundredRowsAtMostAndEachSearchStartsAtRowZero) {
    for (int i = 0; i < 250; ++i) tree.file("many/report" + std::to_string(1000 + i) + ".doc");
    Rows rows = files("report");
    // Of report1000 to report1249 the first 200 are kept, so the last row is report1199.
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.front(), "report1000.doc | Word | \\many\\report1000.doc");
    EXPECT_EQ(rows.back(), "report1199.doc | Word | \\many\\report1199.doc");
    // This file lay beyond the limit of the first search. Finding it alone shows that the count
    // starts afresh and that no earlier row remains.
    rows = files("report1249");
    EXPECT_EQ(rows, Rows{"report1249.doc | Word | \\many\\report1249.doc"});
    // Equal counters mean that no row added by the search is still waiting to be taken.
    EXPECT_EQ(fileHits.consumedCount, fileHits.addedCount);
}

}  // namespace
