/*
 * Checks how the platform layer lists, opens, reads and maps files, using real files laid out in a
 * temporary tree. Mounting makes the tree's root the folder that device paths start from, so
 * "\docs\a.htm" stands for docs/a.htm below it. That mount is shared by the calls that follow,
 * which is why it has to come before them and why a test mounts again to change what is visible.
 * Listings take their first entry from findFirstFile and the others from findNextFile until it
 * returns false.
 */
#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/owners.h"
#include "platform/posix/device_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

using namespace platform;
using testing_support::FixtureTree;
using testing_support::utf8;

namespace {

// The defaulted comparison covers both name and kind, so a folder listed as a file fails even when
// the order is right.
struct Listed {
    std::string name;
    bool directory;
    bool operator==(const Listed&) const = default;
};

// An empty folder and a missing one both come back as an empty list, because findFirstFile returns
// null for either.
std::vector<Listed> list(const std::u16string& pattern) {
    std::vector<Listed> out;
    FindEntry entry;
    const EnumerationOwner e(findFirstFile(pattern.c_str(), entry));
    if (e == nullptr) return out;
    // The first entry is already filled in by findFirstFile, so it has to be stored before
    // findNextFile overwrites it.
    do out.push_back({utf8(entry.name), (entry.attributes & kAttributeDirectory) != 0});
    while (findNextFile(e.get(), entry));
    return out;
}

class FileSystem : public ::testing::Test {
protected:
    // Runs before each test on that test's own tree, replacing whatever an earlier test had
    // mounted.
    void SetUp() override { mountDeviceFiles(tree.root()); }
    FixtureTree tree;
};

// Byte order puts capitals before small letters, B (0x42) and Z (0x5A) ahead of a (0x61), and the
// accented name last, as it starts with 0xC3. Folders are not grouped apart from files.
TEST_F(FileSystem, EnumeratesInByteOrderWithoutDotsAndNeverEntersLinks) {
    tree.file("b");
    tree.file("B");
    tree.file("a.doc");
    tree.file("\xC3\xA9t\xC3\xA9");
    tree.folder("Z");
    tree.symlink("linked", ".");  // a link to a folder is a file, so a walk cannot loop
    EXPECT_EQ(list(u"\\*"), (std::vector<Listed>{{"B", false}, {"Z", true}, {"a.doc", false}, {"b", false},
                                                 {"linked", false}, {"\u00e9t\u00e9", false}}));
    EXPECT_EQ(list(u"\\Z\\*"), std::vector<Listed>{});  // empty: no first entry
    EXPECT_EQ(list(u"\\missing\\*"), std::vector<Listed>{});
}

TEST_F(FileSystem, NamesThatAreNotUtf8RoundTripThroughOpen) {
    tree.file("odd\xFF\\name.htm", "page");
    FindEntry entry;
    const EnumerationOwner e(findFirstFile(u"\\*", entry));
    ASSERT_NE(e, nullptr);
    const std::u16string name = entry.name;
    EXPECT_FALSE(findNextFile(e.get(), entry));
    // The byte 0xFF is no UTF-8 and becomes the lone surrogate 0xDC00 + 0xFF. The backslash, 0x5C,
    // becomes 0xF000 + 0x5C, since a plain one would split the name in two as a path separator.
    EXPECT_EQ(name, u"odd\xDCFF\uF05Cname.htm");
    const std::u16string path = u"\\" + name;
    const FileOwner file(openFileForReading(path.c_str()));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fileSize(file.get()), 4);
    EXPECT_EQ(hostPathOf(path.c_str()), tree.root() + "/odd\xFF\\name.htm");
}

// The pipe has no writer, so an open that waited for one would hang the test. A link opens when it
// leads to a regular file. Paths without a leading backslash are refused, and so are those with
// "..", even where they would end up inside the root.
TEST_F(FileSystem, OpensOnlyRegularFilesAndNeverBlocks) {
    tree.file("docs/a.htm", "0123456789", 1136470020);
    tree.fifo("pipe.htm");
    tree.socket("s.htm");
    tree.symlink("link.htm", "docs/a.htm");
    tree.symlink("dangling.htm", "nowhere");
    struct Case {
        const char16_t* path;
        bool opens;
    };
    const Case cases[] = {
        {u"\\docs\\a.htm", true}, {u"\\link.htm", true},      {u"\\pipe.htm", false},
        {u"\\s.htm", false},      {u"\\docs", false},         {u"\\dangling.htm", false},
        {u"\\missing", false},    {u"docs\\a.htm", false},    {u"\\docs\\..\\docs\\a.htm", false},
        {u"\\..\\etc\\passwd", false},
    };
    for (const Case& c : cases) {
        const FileOwner file(openFileForReading(c.path));
        EXPECT_EQ(file != nullptr, c.opens) << utf8(c.path);
    }
}

TEST_F(FileSystem, ReadsSizeTimeAndBytes) {
    tree.file("a.txt", "0123456789", 1136470020);
    const FileOwner owner(openFileForReading(u"\\a.txt"));
    OpenFile* const file = owner.get();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fileSize(file), 10);
    FILETIME utc{};
    ASSERT_TRUE(fileLastWriteTime(file, utc));
    // FILETIME counts 100 ns steps from 1601, which lies 134 774 days or 11 644 473 600 seconds
    // before 1970; hence the sum in seconds times 10 000 000.
    EXPECT_EQ(utc.ticks, (1136470020ULL + 11644473600ULL) * 10000000ULL);
    char buffer[8];
    ASSERT_TRUE(setFilePosition(file, 0));
    ASSERT_EQ(readFile(file, buffer, sizeof buffer), 8);
    ASSERT_TRUE(setFilePosition(file, 0)) << "back to the start after a read";
    ASSERT_EQ(readFile(file, buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    // From position 6 of 10 only four bytes remain, so a request for 8 returns 4, and the next one
    // returns 0 for the end of the file. Errors are told apart by -1.
    ASSERT_TRUE(setFilePosition(file, 6));
    EXPECT_EQ(readFile(file, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(readFile(file, buffer, sizeof buffer), 0);
    EXPECT_EQ(fileSize(nullptr), -1);
    EXPECT_EQ(readFile(nullptr, buffer, 1), -1);
}

// Every path below the folder, depth first as the searches walk: the inner enumerations run
// while the outer one is open, so the walk's read-ahead lists folders too.
void walk(const std::u16string& folder, std::vector<std::string>& paths) {
    // Each level has its own entry and enumeration, so the recursion cannot disturb the folder
    // still being listed above it.
    FindEntry entry;
    const EnumerationOwner e(findFirstFile((folder + u"\\*").c_str(), entry));
    if (e == nullptr) return;
    do {
        const std::u16string path = folder + u"\\" + entry.name;
        paths.push_back(utf8(path.c_str()));
        if ((entry.attributes & kAttributeDirectory) != 0) walk(path, paths);
    } while (findNextFile(e.get(), entry));
}

// A leading dot hides an entry at any depth, along with all below it: a.png has a plain name but
// lies under .cache, so it cannot be opened by its full path either.
TEST_F(FileSystem, HiddenEntriesLeftOutAreNeitherListedNorOpened) {
    for (const char* file : {".profile", ".cache/thumbs/a.png", "Documents/.~lock.report.odt#", "Documents/report.odt",
                             "Documents/Old/.git/config", "Documents/Old/a.txt", "Music/b.flac"})
        tree.file(file, "x");
    mountDeviceFiles(tree.root(), HiddenEntries::LeftOut);
    std::vector<std::string> paths;
    walk(u"", paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"\\Documents", "\\Documents\\Old", "\\Documents\\Old\\a.txt",
                                               "\\Documents\\report.odt", "\\Music", "\\Music\\b.flac"}));
    EXPECT_EQ(FileOwner(openFileForReading(u"\\.profile")), nullptr);
    EXPECT_EQ(FileOwner(openFileForReading(u"\\.cache\\thumbs\\a.png")), nullptr);
    EXPECT_NE(FileOwner(openFileForReading(u"\\Music\\b.flac")), nullptr);

    // Mounted whole again, the same folder lists them.
    mountDeviceFiles(tree.root());
    // walk only appends, so the paths of the first walk must go before the count: 7 files and 6
    // folders make 13.
    paths.clear();
    walk(u"", paths);
    EXPECT_EQ(paths.size(), 13u);
    EXPECT_NE(FileOwner(openFileForReading(u"\\.profile")), nullptr);
}

// Uses no fixture, so no SetUp mounts a tree; the empty root is set explicitly because an earlier
// test in the same process may have left its own mounted.
TEST(FileSystemUnmounted, NothingOpensWithoutARoot) {
    mountDeviceFiles("");
    EXPECT_EQ(openFileForReading(u"\\a"), nullptr);
    EXPECT_EQ(hostPathOf(u"\\a"), "");
}

}  // namespace
