// Files read ahead come to the reader as the files themselves would: in its order, with
// those it passes over dropped, special files never opened, large files cut at the limit or
// left unread; the names it reads are fixed when it starts, and it can be dropped at any
// point of a walk through its list. The expected contents are the ones each test wrote.
#include "platform/readahead/file_read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixture_tree.h"

using platform::FileReadAhead;
using platform::ReadAheadFile;
using testing_support::FixtureTree;

namespace {

std::string contentOf(const ReadAheadFile& file) { return std::string(file.bytes.begin(), file.bytes.end()); }

class FileReadAheadTest : public ::testing::Test {
protected:
    // Files "0" to "count-1", each holding its own name a number of times.
    std::vector<std::string> makeFiles(int count, int repeat = 1) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            std::string content;
            for (int r = 0; r < repeat; ++r) content += std::to_string(i) + ";";
            tree.file(std::to_string(i), content);
            paths.push_back(tree.hostPath(std::to_string(i)));
        }
        return paths;
    }
    FixtureTree tree;
};

TEST_F(FileReadAheadTest, EveryFileInOrderWholeOrCutAtTheLimit) {
    // Large enough that the read-ahead runs out of room many times over.
    const std::vector<std::string> paths = makeFiles(300, 4000);
    for (const std::size_t limit : {std::size_t{10}, std::size_t{1} << 20}) {
        FileReadAhead ahead(paths.size(), [&](std::size_t i) { return paths[i]; }, limit);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
            ASSERT_NE(file, nullptr) << i;
            ASSERT_TRUE(file->opened);
            std::string whole;
            for (int r = 0; r < 4000; ++r) whole += std::to_string(i) + ";";
            EXPECT_EQ(contentOf(*file), whole.substr(0, limit));
            EXPECT_EQ(static_cast<std::size_t>(file->info.st_size), whole.size());
            ahead.giveBack(std::move(file));
        }
    }
}

TEST_F(FileReadAheadTest, FilesLargerThanTheLimitCanBeLeftUnread) {
    // Every third file is larger than the limit: its status is known, none of its bytes read.
    std::vector<std::string> paths;
    for (int i = 0; i < 90; ++i) {
        const std::string name = std::to_string(i);
        tree.file(name, std::string(i % 3 == 0 ? 5000 : 100, static_cast<char>('a' + i % 26)));
        paths.push_back(tree.hostPath(name));
    }
    FileReadAhead ahead(paths, 1000, platform::LargeFiles::Unread);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
        ASSERT_NE(file, nullptr) << i;
        ASSERT_TRUE(file->opened) << i;
        const bool large = i % 3 == 0;
        EXPECT_EQ(file->info.st_size, large ? 5000 : 100) << i;
        EXPECT_EQ(contentOf(*file), large ? "" : std::string(100, static_cast<char>('a' + i % 26))) << i;
        ahead.giveBack(std::move(file));
    }
}

TEST_F(FileReadAheadTest, FilesPassedOverAreDroppedAndOthersAreLeftToTheCaller) {
    const std::vector<std::string> paths = makeFiles(200);
    FileReadAhead ahead(paths.size(), [&](std::size_t i) { return paths[i]; }, 1 << 20);
    for (std::size_t i = 0; i < paths.size(); i += 3) {  // two of three passed over
        std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
        if (file == nullptr) continue;  // not read yet when asked: the caller reads it itself
        EXPECT_EQ(contentOf(*file), std::to_string(i) + ";");
    }
    EXPECT_EQ(ahead.take(paths[0]), nullptr) << "one the reading passed long ago";
    EXPECT_EQ(ahead.take(tree.hostPath("not-in-the-list")), nullptr);
}

TEST_F(FileReadAheadTest, SpecialMissingAndUnreadableFilesAreNotOpened) {
    tree.file("a", "first");
    tree.fifo("pipe");  // opened without blocking, and never read
    tree.folder("folder");
    tree.file("b", "last");
    const std::vector<std::string> paths = {tree.hostPath("a"), tree.hostPath("pipe"), tree.hostPath("missing"),
                                            tree.hostPath("folder"), tree.hostPath("b")};
    FileReadAhead ahead(paths.size(), [&](std::size_t i) { return paths[i]; }, 1 << 20);
    const std::vector<bool> opened = {true, false, false, false, true};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->opened, opened[i]) << paths[i];
    }
}

TEST_F(FileReadAheadTest, NamesAreFixedWhenItStartsSoTheCallersListMayChangeMeanwhile) {
    const std::vector<std::string> paths = makeFiles(150);
    std::vector<std::string> names = paths;
    FileReadAhead ahead(names.size(), [&](std::size_t i) { return names[i]; }, 1 << 20);
    // The caller's list changes while the reader works through it: what it reads must not.
    for (std::string& name : names) name = tree.hostPath("missing");
    names.clear();
    names.shrink_to_fit();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
        ASSERT_NE(file, nullptr) << i;
        EXPECT_TRUE(file->opened) << i;
        EXPECT_EQ(contentOf(*file), std::to_string(i) + ";");
        ahead.giveBack(std::move(file));
    }
}

TEST_F(FileReadAheadTest, DroppedInTheMiddleOfAWalkThroughItsListItStopsCleanly) {
    // Files large enough that the reader is cut off at every point: reading, waiting for
    // room, or between two files.
    const std::vector<std::string> paths = makeFiles(200, 4000);
    for (const std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{64}, std::size_t{199}}) {
        {
            FileReadAhead ahead(paths, 1 << 20);
            for (std::size_t i = 0; i < taken; ++i) {
                std::unique_ptr<ReadAheadFile> file = ahead.take(paths[i]);
                ASSERT_NE(file, nullptr) << i;
                EXPECT_EQ(contentOf(*file).substr(0, std::to_string(i).size() + 1), std::to_string(i) + ";");
                if (i % 2 == 0) ahead.giveBack(std::move(file));  // and some kept past its end
            }
        }  // gone here, with the rest of the list unread
        // The files are as they were: another read-ahead over the same list finds each whole.
        FileReadAhead again(paths, 1 << 20);
        // Taken in list order, each file is the next one and so always waited for.
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::unique_ptr<ReadAheadFile> file = again.take(paths[i]);
            ASSERT_NE(file, nullptr) << i;
            EXPECT_TRUE(file->opened) << i;
            EXPECT_EQ(file->bytes.size(), static_cast<std::size_t>(file->info.st_size)) << i;
            again.giveBack(std::move(file));
        }
    }
}

}  // namespace
