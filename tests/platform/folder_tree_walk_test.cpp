// The walk of a host folder tree that the check of the device's files and the stores' folders
// share: a tree far deeper than the descriptors the process may hold is walked whole, levels
// let go of on the way down are found again on the way back up, and a link back to the top
// ends the walk there (or, where links are not entered, is one more file).
#include "platform/linux/folder_tree_walk.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/files_check.h"
#include "tests/support/fixture_tree.h"

using platform::linux_host::EntryKind;
using platform::linux_host::FolderTreeVisitor;
using platform::linux_host::FolderWalkRules;
using platform::linux_host::WalkEntry;
using testing_support::FixtureTree;

namespace {

// Folders d/d/.../d, `depth` deep; each holds a file f and a folder z with a file g, which
// come after d in byte order: the walk meets them on its way back up. The deepest holds a
// link back to the top.
constexpr int kDepth = 200;

struct DeepTree {
    FixtureTree tree;
    std::vector<std::string> files;    // the paths of the files, f and g
    std::vector<std::string> folders;  // of the folders below the top
    std::string bottom;                // the deepest folder's path, with "/" after it

    DeepTree() {
        for (int level = 0; level < kDepth; ++level) {
            bottom += "d/";
            folders.push_back(bottom.substr(0, bottom.size() - 1));
            folders.push_back(bottom + "z");
            files.push_back(bottom + "f");
            files.push_back(bottom + "z/g");
            tree.file("top/" + bottom + "f");
            tree.file("top/" + bottom + "z/g");
        }
        tree.symlink("top/" + bottom + "loop", tree.hostPath("top"));
    }
};

// Lets the process open only `spare` descriptors more than it holds now, while it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t spare) {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &saved_), 0);
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree) + spare;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit saved_{};
};

// Far fewer than the tree's levels, and enough for the levels the walk keeps open.
constexpr rlim_t kSpareDescriptors = 48;

class Recorder final : public FolderTreeVisitor {
public:
    std::vector<std::string> files, folders, unreadableFolders, revisits;

    void entry(const WalkEntry& entry) override { files.push_back(entry.path); }
    bool enter(const WalkEntry& folder, std::size_t& mark) override {
        EXPECT_EQ(folder.kind, EntryKind::Folder);
        folders.push_back(folder.path);
        mark = 0;
        return true;
    }
    void unreadable(const std::string& path, int error) override {
        unreadableFolders.push_back(path + ": " + std::to_string(error));
    }
    void revisited(const std::string& path, bool insideItself) override {
        revisits.push_back(path + (insideItself ? " inside itself" : " read already"));
    }
};

TEST(FolderTreeWalk, ATreeDeeperThanTheDescriptorsAllowIsWalkedWholeAndItsLinkBackToTheTopEnds) {
    const DeepTree deep;
    Recorder recorder;
    {
        const DescriptorLimit limit(kSpareDescriptors);
        const FolderWalkRules rules{.followLinks = true,
                                    .hiddenLeftOut = true,
                                    .eachFolderOnce = true,
                                    .order = FolderWalkRules::Order::ByPath};
        platform::linux_host::walkFolderTree(deep.tree.hostPath("top"), rules, recorder);
    }
    // In the byte order of the paths, as sorting them gives.
    std::vector<std::string> files = deep.files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(recorder.files, files);
    std::vector<std::string> folders = deep.folders;
    folders.push_back(deep.bottom + "loop");  // asked about, then found to be the top again
    std::sort(folders.begin(), folders.end());
    std::sort(recorder.folders.begin(), recorder.folders.end());
    EXPECT_EQ(recorder.folders, folders);
    EXPECT_EQ(recorder.unreadableFolders, std::vector<std::string>{});
    EXPECT_EQ(recorder.revisits, std::vector<std::string>{deep.bottom + "loop inside itself"});
}

TEST(FolderTreeWalk, TheCheckOfTheDevicesFilesCountsATreeDeeperThanTheDescriptorsAllow) {
    const DeepTree deep;
    platform::FilesCheck check;
    {
        const DescriptorLimit limit(kSpareDescriptors);
        check = platform::checkDeviceFiles(deep.tree.hostPath("top"));
    }
    EXPECT_EQ(check.files, deep.files.size() + 1) << "the link is a file, never entered";
    EXPECT_EQ(check.folders, deep.folders.size());
    std::vector<std::string> unreadable;
    for (const platform::UnreadableFolder& folder : check.unreadableFolders)
        unreadable.push_back(folder.name + " " + folder.reason);
    EXPECT_EQ(unreadable, std::vector<std::string>{});
    EXPECT_TRUE(check.tooLong.empty());
}

}  // namespace
