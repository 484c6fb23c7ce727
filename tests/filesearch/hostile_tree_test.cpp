// Trees no search may be thrown by: loops, special files, unreadable folders, odd and long
// names, files that vanish while the walk runs.
#include <sys/stat.h>

#include "core/search_options.h"
#include "filesearch/file_search.h"
#include "filesearch/page_content.h"
#include "filesearch/walk.h"
#include "platform/posix/device_files.h"
#include "shell/file_texts.h"
#include "tests/filesearch/search_fixture.h"
#include "tests/support/text.h"

using namespace quarrix;
using Rows = std::vector<std::string>;
using testing_support::utf16;
using testing_support::utf8;

namespace {

class HostileTree : public testing_support::SearchTest {};

TEST_F(HostileTree, LinkCyclesAndSpecialFilesNeitherLoopNorHang) {
    tree.file("loop/real.doc");
    tree.symlink("loop/again", "..");
    tree.symlink("loop/self", "self");
    tree.fifo("Windows/pipe.htm");
    tree.socket("Windows/sock.htm");
    tree.fifo("Windows/help pipe.htm");
    EXPECT_EQ(files("real"), Rows{"real.doc | Word | \\loop\\real.doc"});
    EXPECT_EQ(walk("again"), Rows{"again | \\loop\\again"});  // a link is listed as a file
    EXPECT_EQ(helpPages("content"), Rows{});  // no page opened, none blocked
    EXPECT_EQ(helpPages("pipe"), (Rows{"help pipe.htm | \\Windows\\help pipe.htm", "pipe.htm | \\Windows\\pipe.htm"}));
    EXPECT_EQ(walk("content"), Rows{});
}

TEST_F(HostileTree, OddAndLongNamesAreListedWholeWithTheirWholePath) {
    const std::string longName = std::string(120, 'n') + ".doc";    // far past 49 units
    std::string deep;
    for (int i = 0; i < 12; ++i) deep += "folder" + std::to_string(i) + "/";  // past 99 units
    tree.file(deep + longName);
    tree.file("odd\xFF\xFEname.doc");
    std::string devicePath = "\\" + deep + longName;
    for (char& c : devicePath) c = c == '/' ? '\\' : c;
    EXPECT_EQ(files("nnnn"), Rows{longName + " | Word | " + devicePath});
    EXPECT_EQ(files("odd"), Rows{"odd\\uDCFF\\uDCFEname.doc | Word | \\odd\\uDCFF\\uDCFEname.doc"});
}

std::string devicePathOf(const std::string& relative) {
    std::string device = "\\" + relative;
    for (char& c : device) c = c == '/' ? '\\' : c;
    return device;
}

// Paths as long as the host takes in one call are listed by every walk and open (a help page's
// content is read, the listed row has its date and size, a tap reaches the host file), though
// with the temporary root before them they are longer than one call takes on the host. A
// path that no path field holds is passed over without harm to the others.
TEST_F(HostileTree, FilesAtPathsAsLongAsTheHostTakesAreListedAndOpenedLikeAnyOther) {
    struct Case {
        std::size_t units;
        bool listed;
    } cases[] = {{2000, true}, {platform::kMaxPathUnits - 1, true}, {platform::kMaxPathUnits, false}};
    std::vector<std::string> listed;
    for (const Case& c : cases) {
        const std::string path = testing_support::pathOfDeviceLength(c.units, "plan " + std::to_string(c.units) + ".htm");
        ASSERT_EQ(devicePathOf(path).size(), c.units);
        tree.file(path, "<html>inside text</html>");
        const std::string row = path.substr(path.rfind('/') + 1) + " | " + devicePathOf(path);
        if (c.listed) listed.push_back(row);
        if (c.listed) {
            EXPECT_EQ(platform::hostPathOf(utf16(devicePathOf(path)).c_str()), tree.hostPath(path));
            char16_t date[50], size[20];
            listedFileTexts(utf16(devicePathOf(path)).c_str(), date, 50, size, 20);
            EXPECT_EQ(utf8(size), "24") << c.units;
        }
    }
    tree.file("plan short.htm", "<html>inside text</html>");
    listed.push_back("plan short.htm | \\plan short.htm");
    EXPECT_EQ(walk("plan"), listed);
    EXPECT_EQ(walk("inside"), listed) << "each page's content read";
    EXPECT_EQ(helpPages("inside"), listed);
    searchOptions.fileAllFiles = 1;
    std::vector<std::string> allFiles;
    for (const std::string& row : listed) {
        const std::string path = row.substr(row.find(" | ") + 3);
        allFiles.push_back(row.substr(0, row.find(" | ")) + " | " + path + " | " + path + " | all");
    }
    EXPECT_EQ(files("plan"), allFiles);
}

bool unreadableFolderContributesNothing(const std::string& root) {
    platform::mountDeviceFiles(root);
    searchOptions = startOptions();
    char16_t query[] = u"plan";
    fileHits.markListed();
    searchFiles(u"\\", query);
    // Only the readable folder's file: "closed" was skipped, "open" still searched.
    return fileHits.pending() == 1 && testing_support::utf8(fileHits.rows[0].fullPath) == "\\open\\plan.doc";
}

TEST_F(HostileTree, UnreadableFolderContributesNothingAndTheWalkGoesOn) {
    tree.file("closed/plan.doc");
    tree.file("open/plan.doc");
    ASSERT_EQ(chmod(tree.hostPath("closed").c_str(), 0), 0);
    EXPECT_EQ(testing_support::runWithoutPrivileges(unreadableFolderContributesNothing, tree.root()), 0);
}

// Removes every other file of the folder the first time it is called.
class VanishingStep : public FileStep {
public:
    explicit VanishingStep(const testing_support::FixtureTree& tree) : tree_(tree) {}
    void visitFile(const char16_t* path, std::size_t) override {
        const std::string name = testing_support::utf8(path);
        visited.push_back(name);
        if (visited.size() == 1) {
            std::remove(tree_.hostPath("d/b.htm").c_str());
            std::remove(tree_.hostPath("d/c.htm").c_str());
        }
        found.push_back(pageContainsQuery(path, u"text"));
    }
    std::vector<std::string> visited;
    std::vector<bool> found;

private:
    const testing_support::FixtureTree& tree_;
};

TEST_F(HostileTree, FilesThatVanishDuringTheWalkAreNoMatch) {
    tree.file("d/a.htm", "text");
    tree.file("d/b.htm", "text");
    tree.file("d/c.htm", "text");
    VanishingStep step(tree);
    walkDirectory(u"\\", step);
    EXPECT_EQ(step.visited, (std::vector<std::string>{"\\d\\a.htm", "\\d\\b.htm", "\\d\\c.htm"}));
    EXPECT_EQ(step.found, (std::vector<bool>{true, false, false}));
}

}  // namespace
