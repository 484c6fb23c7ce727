// A depth-first walk through the file system lists the same entries in the same order
// whether the directories come from the readers that work ahead of it or from the walk
// itself, with one reader (a warm cache) or all of them (as when the directories come from
// the disk): trees of many shapes, walks stopped early, subdirectories passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/owners.h"
#include "platform/posix/device_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

using namespace platform;
using testing_support::FixtureTree;
using testing_support::utf8;

namespace {

struct WalkRules {
    std::size_t mostFiles = SIZE_MAX;  // stop once this many files are listed
    bool skipEverySecondFolder = false;
};

// Walks as the searches do: each subdirectory entered as it is met.
void walk(const std::u16string& directory, const WalkRules& rules, std::vector<std::string>& out, std::size_t& files) {
    FindEntry entry;
    const std::u16string pattern = directory + u"\\*";
    const EnumerationOwner e(findFirstFile(pattern.c_str(), entry));
    if (e == nullptr) return;
    std::size_t folders = 0;
    do {
        if (files >= rules.mostFiles) break;
        const std::u16string path = directory + u"\\" + entry.name;
        if ((entry.attributes & kAttributeDirectory) != 0) {
            if (rules.skipEverySecondFolder && folders++ % 2 == 1) continue;
            out.push_back(utf8(path.c_str()) + "\\");
            walk(path, rules, out, files);
        } else {
            out.push_back(utf8(path.c_str()));
            ++files;
        }
    } while (findNextFile(e.get(), entry));
}

std::vector<std::string> walked(const WalkRules& rules = {}) {
    std::vector<std::string> out;
    std::size_t files = 0;
    walk(u"", rules, out, files);
    return out;
}

// The same listing worked out from the host folder directly.
void expect(const std::filesystem::path& folder, const std::string& device, const WalkRules& rules,
            std::vector<std::string>& out, std::size_t& files) {
    std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(folder), {});
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().native() < b.path().filename().native(); });
    std::size_t folders = 0;
    for (const auto& entry : entries) {
        if (files >= rules.mostFiles) return;
        const std::string path = device + "\\" + entry.path().filename().native();
        if (entry.is_directory() && !entry.is_symlink()) {
            if (rules.skipEverySecondFolder && folders++ % 2 == 1) continue;
            out.push_back(path + "\\");
            expect(entry.path(), path, rules, out, files);
        } else {
            out.push_back(path);
            ++files;
        }
    }
}

class DirectoryReadAhead : public ::testing::Test {
protected:
    void SetUp() override { mountDeviceFiles(tree.root()); }

    std::vector<std::string> expected(const WalkRules& rules = {}) const {
        std::vector<std::string> out;
        std::size_t files = 0;
        expect(tree.root(), "", rules, out, files);
        return out;
    }

    // Walks often enough for the readers and the walk to meet at many different points.
    void expectSameWalks(const WalkRules& rules = {}) const {
        const std::vector<std::string> want = expected(rules);
        ASSERT_FALSE(want.empty());
        for (const DirectoryReaders readers : {DirectoryReaders::AsTheDiskNeeds, DirectoryReaders::AllFromTheStart}) {
            setDirectoryReaders(readers);
            for (int run = 0; run < 20; ++run)
                ASSERT_EQ(walked(rules), want)
                    << "run " << run << (readers == DirectoryReaders::AllFromTheStart ? " with every reader" : "");
        }
        setDirectoryReaders(DirectoryReaders::AsTheDiskNeeds);
    }

    FixtureTree tree;
};

TEST_F(DirectoryReadAhead, WideTreeOfSmallFolders) {
    for (int i = 0; i < 300; ++i) {
        const std::string folder = "f" + std::to_string(i * 7919 % 1000);
        tree.file(folder + "/a.txt");
        tree.file(folder + "/inner/b.doc");
        if (i % 3 == 0) tree.folder(folder + "/empty");
        if (i % 5 == 0) tree.file(folder + "/inner/deeper/c.htm");
    }
    expectSameWalks();
}

TEST_F(DirectoryReadAhead, FewSubtreesOfManyFolders) {
    for (const char* top : {"m", "n", "o"}) {  // the reader also claims below the top
        for (int i = 0; i < 80; ++i) {
            const std::string folder = std::string(top) + "/" + std::to_string(i);
            tree.file(folder + "/x/1");
            tree.file(folder + "/y/2");
        }
    }
    expectSameWalks();
}

TEST_F(DirectoryReadAhead, DeepChainsFewAndLargeFolders) {
    for (const char* top : {"b1", "b2", "b3", "b4"}) {  // some read ahead, some by the walk
        std::string chain = top;
        for (int depth = 0; depth < 100; ++depth) {  // deeper than any subtree is read ahead
            tree.file(chain + "/file" + std::to_string(depth));
            tree.file(chain + "/z/after" + std::to_string(depth));  // comes after all that lies deeper
            chain += "/d";
        }
    }
    for (int i = 0; i < 500; ++i) tree.file("c/many/" + std::to_string(i));
    tree.file("a/one");
    tree.file("d/e/f/g/h/last");
    tree.symlink("c/link-to-b", "../b");  // listed as a file, never entered
    tree.file("top.txt");
    expectSameWalks();
}

TEST_F(DirectoryReadAhead, WalksStoppedEarlyOrPassingFoldersOverListTheRestAsBefore) {
    for (int i = 0; i < 200; ++i) tree.file("f" + std::to_string(1000 + i) + "/x/y.txt");
    for (const std::size_t mostFiles : {1, 10, 150}) expectSameWalks(WalkRules{mostFiles, false});
    expectSameWalks(WalkRules{SIZE_MAX, true});
    expectSameWalks();  // and a whole walk after all of those
}

}  // namespace
