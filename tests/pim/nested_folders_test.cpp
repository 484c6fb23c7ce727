// Address books and calendars as sync tools and command-line address books keep them: one
// subfolder per book or calendar, file names in any letter case, the tool's own state in
// hidden folders beside them, and links to folders kept elsewhere. Every card and event in
// them is found, in the byte order of the files' paths below the store folder, and a link
// that leads back into its own folder ends there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/search_options.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/folder_files.h"
#include "shell/contact_rows.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::pimstore::FolderCache;
using platform::pimstore::FolderFile;
using platform::pimstore::ItemKind;
using platform::pimstore::listFolderFiles;
using platform::pimstore::PassedOver;
using platform::pimstore::PassOverReason;

// A card whose row names the file it lives in: last name `label`, first name "Zed".
std::string labelledCard(const std::string& label) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + label + ";Zed;;;\r\nFN:Zed " + label + "\r\nEND:VCARD\r\n";
}

std::string row(const std::string& label) { return label + ",Zed |       "; }

std::vector<std::string> namesOf(const std::vector<FolderFile>& files) {
    std::vector<std::string> names;
    for (const FolderFile& file : files) names.push_back(file.name);
    return names;
}

// "NAME REASON" for each report, sorted: the walk meets entries in the file system's order.
std::vector<std::string> reportsOf(const std::vector<PassedOver>& passedOver) {
    std::vector<std::string> out;
    for (const PassedOver& each : passedOver) {
        const char* reason = "";
        switch (each.reason) {
        case PassOverReason::UnreadableFolder: reason = "unreadable folder"; break;
        case PassOverReason::UnreadableFile: reason = "unreadable file"; break;
        case PassOverReason::NotRegularFile: reason = "not a regular file"; break;
        case PassOverReason::LinkCycle: reason = "link cycle"; break;
        case PassOverReason::AlreadyRead: reason = "already read"; break;
        }
        out.push_back(each.name + " " + reason);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class NestedFoldersTest : public PimTest {};

TEST_F(NestedFoldersTest, CardsAtAnyDepthAndInAnyCaseAreFoundInTheByteOrderOfTheirPaths) {
    struct Placed {
        const char* path;  // below contacts/
        bool found;
    } placed[] = {
        {"a0.vcf", true},
        {"personal/deep/er/card.Vcf", true},
        {"a/x.VCF", true},
        {"A.vcf", true},
        {"a-b.vcf", true},
        {"work/CARD.VCF", true},
        {".git/objects/kept.vcf", false},         // a hidden folder: a repository
        {"personal/.vdirsyncer/status.vcf", false},  // a sync tool's state
        {".hidden.vcf", false},
        {"personal/notes.txt", false},
        {"a/x.vcf.bak", false},
        {"work/vcf", false},
    };
    for (const Placed& each : placed) tree.file(std::string("contacts/") + each.path, labelledCard(each.path));

    // Byte order of the whole path: "A" (0x41) before "a" (0x61); "a-" (0x2D) before "a/"
    // (0x2F) before "a0" (0x30), which walking folder by folder would not give.
    EXPECT_EQ(contacts("zed"), (std::vector<std::string>{row("A.vcf"), row("a-b.vcf"), row("a/x.VCF"), row("a0.vcf"),
                                                         row("personal/deep/er/card.Vcf"), row("work/CARD.VCF")}));
}

TEST_F(NestedFoldersTest, NamesThatBeginAlikeAreListedInByteOrderWithOrWithoutTheirStatus) {
    // Each list in byte order, worked out by hand; the files are made in reverse.
    const std::vector<std::vector<std::string>> cases = {
        // All alike for their first six bytes; they differ in the eight after, or only past them.
        {"event-00001.vcf", "event-000010.vcf", "event-000010.vcf.vcf", "event-000010000000-a.vcf",
         "event-000010000000-b.vcf", "event-00009.vcf", "event-1.vcf", "event-1.vcf.vcf"},
        // Nothing shared: a byte past ASCII (é is C3 A9) after every ASCII byte, capitals before
        // small letters, "-" and "/" before the digits.
        {"B.vcf", "a-b.vcf", "a/x.vcf", "a0.vcf", "same-long-prefix-1-a.vcf", "same-long-prefix-1-b.vcf",
         "zeta.vcf", "\xC3\xA9t\xC3\xA9.vcf", "\xC3\xA9t\xC3\xA9s.vcf"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string folder = "list" + std::to_string(i);
        for (auto name = cases[i].rbegin(); name != cases[i].rend(); ++name)
            tree.file(folder + "/" + *name, labelledCard("Order"));
        const std::vector<std::string> suffixes{".vcf"};
        std::vector<PassedOver> passedOver;
        EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath(folder), suffixes)), cases[i]);
        EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath(folder), suffixes, nullptr,
                                          platform::pimstore::Signatures::Left)),
                  cases[i]);
        EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath(folder), suffixes, &passedOver,
                                          platform::pimstore::Signatures::Left)),
                  cases[i]);
    }
}

TEST_F(NestedFoldersTest, EventsAndTasksAreFoundInOneSubfolderPerCalendar) {
    const auto event = [](const std::string& summary) {
        return calendar("BEGIN:VEVENT\r\nUID:" + summary + "\r\nSUMMARY:" + summary +
                        "\r\nDTSTART:20260105T100000\r\nEND:VEVENT\r\n");
    };
    const auto task = [](const std::string& summary) {
        return calendar("BEGIN:VTODO\r\nUID:" + summary + "\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\n");
    };
    tree.file("calendar/work/Standup.ICS", event("Plan standup"));
    tree.file("calendar/home/dentist.ics", event("Plan dentist"));
    tree.file("calendar/.git/old.ics", event("Plan hidden"));
    tree.file("tasks/personal/list/Taxes.Ics", task("Plan taxes"));
    tree.file("tasks/.sync/state.ics", task("Plan hidden"));
    const std::vector<std::string> found = appointments("plan");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rfind("Plan dentist |", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("Plan standup |", 0), 0u) << found[1];
    EXPECT_EQ(tasks("plan"), (std::vector<std::string>{"Plan taxes | Task   "}));
}

TEST_F(NestedFoldersTest, AnItemWithoutUidOpensByItsPathBelowTheFolder) {
    tree.file("contacts/family/all.vcf", labelledCard("First") + labelledCard("Second"));
    tree.file("contacts/family.vcf", labelledCard("Third"));
    ASSERT_EQ(contacts("zed"), (std::vector<std::string>{row("Third"), row("First"), row("Second")}));
    quarrix::openContactHit(2);
    quarrix::openContactHit(0);
    EXPECT_EQ(displayed, (std::vector<std::string>{"contact family/all.vcf#2", "contact family.vcf#1"}));
}

TEST_F(NestedFoldersTest, LinksToFoldersAreFollowedButALinkBackIntoItsOwnPathEnds) {
    tree.file("contacts/book/card.vcf", labelledCard("Linked"));
    tree.symlink("contacts/book/self", ".");
    tree.symlink("contacts/book/up", "..");
    tree.symlink("contacts/book/top", "../..");         // the fixture's root, above the store folder
    tree.symlink("contacts/mirror", "book");              // a second way to the same book: no cycle
    tree.file("elsewhere/.contacts/friends/friend.vcf", labelledCard("Mounted"));
    tree.symlink("contacts/mounted", "../elsewhere/.contacts");  // a hidden folder linked in by name

    std::vector<PassedOver> passedOver;
    const std::vector<FolderFile> files = listFolderFiles(tree.hostPath("contacts"), ".vcf", &passedOver);
    // Through "top" the walk reaches the store folder's parent, which is not on its path (and
    // whose hidden .contacts it passes over), and from there comes back to contacts/, which
    // is: that is where it ends. The book, read as book/, is not read again as mirror/.
    EXPECT_EQ(namesOf(files), (std::vector<std::string>{"book/card.vcf", "mounted/friends/friend.vcf"}));
    EXPECT_EQ(reportsOf(passedOver),
              (std::vector<std::string>{"book/self link cycle", "book/top/contacts link cycle", "book/up link cycle",
                                        "mirror already read"}));
    EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath("contacts"), ".vcf")), namesOf(files))
        << "the same list without a report";

    EXPECT_EQ(contacts("zed"), (std::vector<std::string>{row("Linked"), row("Mounted")}));
}

TEST_F(NestedFoldersTest, AFolderWithSeveralPathsIsReadOnceUnderThePathThatSortsFirst) {
    struct Layout {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // below contacts/: path, target
        const char* card;                                         // below contacts/
        std::vector<std::string> names;                           // what the walk lists
        std::vector<std::string> reports;
    } layouts[] = {
        {"a default book linked to the real one", {{"default", "personal"}}, "personal/a.vcf",
         {"default/a.vcf"}, {"personal already read"}},
        {"the link's path sorts after the folder's", {{"zz", "personal"}}, "personal/a.vcf",
         {"personal/a.vcf"}, {"zz already read"}},
        // "a-b/" (0x2D) sorts before "a/" (0x2F), though the name "a" sorts before "a-b".
        {"two links, one name starting the other", {{"a", "z"}, {"a-b", "z"}}, "z/x.vcf",
         {"a-b/x.vcf"}, {"a already read", "z already read"}},
        {"a link deeper down", {{"b/inner", "../c"}}, "c/x.vcf", {"b/inner/x.vcf"}, {"c already read"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        FixtureTree store;
        store.file(std::string("contacts/") + layout.card, labelledCard("Once"));
        for (const auto& [path, target] : layout.links) store.symlink("contacts/" + path, target);
        std::vector<PassedOver> passedOver;
        EXPECT_EQ(namesOf(listFolderFiles(store.hostPath("contacts"), ".vcf", &passedOver)), layout.names);
        EXPECT_EQ(reportsOf(passedOver), layout.reports);
    }

    tree.file("contacts/personal/a.vcf", labelledCard("Once"));
    tree.symlink("contacts/default", "personal");
    EXPECT_EQ(contacts("zed"), (std::vector<std::string>{row("Once")})) << "each card shown once";
}

// Folders d0 .. dN, each holding four links to the next: a walk that follows every path
// lists 4^N files and, at a dozen levels, does not end.
TEST_F(NestedFoldersTest, LinksThatFanOutAgainAndAgainListTheOneFileOnce) {
    for (const int levels : {3, 12}) {
        SCOPED_TRACE("levels " + std::to_string(levels));
        FixtureTree store;
        std::string firstPath = "start/";
        for (int level = 0; level < levels; ++level) {
            for (int link = 0; link < 4; ++link)
                store.symlink("fan/d" + std::to_string(level) + "/l" + std::to_string(link),
                              "../d" + std::to_string(level + 1));
            firstPath += "l0/";
        }
        store.file("fan/d" + std::to_string(levels) + "/x.vcf", labelledCard("Fan"));
        store.symlink("contacts/start", "../fan/d0");

        std::vector<PassedOver> passedOver;
        EXPECT_EQ(namesOf(listFolderFiles(store.hostPath("contacts"), ".vcf", &passedOver)),
                  (std::vector<std::string>{firstPath + "x.vcf"}));
        // Below each folder, the three links after l0 lead to a folder already read.
        std::vector<std::string> expected;
        std::string path = "start/";
        for (int level = 0; level < levels; ++level) {
            for (const char* link : {"l1", "l2", "l3"}) expected.push_back(path + link + " already read");
            path += "l0/";
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reportsOf(passedOver), expected);
    }
}

TEST_F(NestedFoldersTest, TheStoreFolderItselfMayBeALink) {
    tree.file("home/.contacts/personal/a.vcf", labelledCard("Home"));
    tree.file("home/.contacts/personal/.status/b.vcf", labelledCard("State"));
    std::vector<PassedOver> passedOver;
    tree.symlink("linked", "home/.contacts");
    EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath("linked"), ".vcf", &passedOver)),
              (std::vector<std::string>{"personal/a.vcf"}));
    EXPECT_TRUE(passedOver.empty());
}

// Forty folders down, with a folder "z" beside every one of them on the way (walked after the
// deeper folder, when the walk comes back up), part of the chain reached through a link, and a
// link back to the top at the bottom: every card is found once, and the loop ends where it
// meets a folder on its own path.
TEST_F(NestedFoldersTest, ACardFortyFoldersDownBesideALinkLoopIsFoundOnce) {
    constexpr int kDepth = 40;
    constexpr int kLinkedFrom = 5;  // d05 and below lie elsewhere, reached through a link
    const auto level = [](int i) { return std::string(i < 10 ? "d0" : "d") + std::to_string(i); };
    std::vector<std::string> expected;
    std::string path;      // below contacts/, as the walk names it
    std::string realPath;  // below the fixture's root, where it really is
    for (int i = 1; i <= kDepth; ++i) {
        path += level(i) + "/";
        realPath = i < kLinkedFrom ? "contacts/" + path : realPath + level(i) + "/";
        if (i == kLinkedFrom) {
            realPath = "elsewhere/" + level(i) + "/";
            tree.folder(realPath);
            tree.symlink("contacts/" + path.substr(0, path.size() - 1), tree.hostPath(realPath));
        }
        tree.file(realPath + "z/side.vcf", labelledCard("Side" + std::to_string(i)));
        expected.push_back(path + "z/side.vcf");
    }
    tree.file(realPath + "deep.vcf", labelledCard("Deep"));
    expected.push_back(path + "deep.vcf");
    tree.symlink(realPath + "loop", tree.hostPath("contacts"));
    std::sort(expected.begin(), expected.end());

    std::vector<PassedOver> passedOver;
    EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath("contacts"), ".vcf", &passedOver)), expected);
    EXPECT_EQ(reportsOf(passedOver), (std::vector<std::string>{path + "loop link cycle"}));
    EXPECT_EQ(contacts("deep"), (std::vector<std::string>{row("Deep")}));
    EXPECT_EQ(contacts("zed").size(), expected.size());
}

TEST_F(NestedFoldersTest, NamesWithTheSuffixThatAreNoFilesAreTold) {
    tree.fifo("contacts/book/pipe.vcf");
    tree.symlink("contacts/book/broken.VCF", "nowhere.vcf");
    tree.symlink("contacts/book/self.vcf", "self.vcf");
    tree.symlink("contacts/book/broken-other", "nowhere");  // no suffix: not told
    tree.folder("contacts/book/folder.vcf");                 // a folder is walked, whatever its name
    tree.file("contacts/book/folder.vcf/inner.vcf", labelledCard("Inner"));
    tree.file("contacts/book/good.vcf", labelledCard("Good"));

    std::vector<PassedOver> passedOver;
    EXPECT_EQ(namesOf(listFolderFiles(tree.hostPath("contacts"), ".vcf", &passedOver)),
              (std::vector<std::string>{"book/folder.vcf/inner.vcf", "book/good.vcf"}));
    EXPECT_EQ(reportsOf(passedOver),
              (std::vector<std::string>{"book/broken.VCF not a regular file", "book/pipe.vcf not a regular file",
                                        "book/self.vcf not a regular file"}));
}

TEST_F(NestedFoldersTest, AMissingFolderIsEmptyAndAFileInItsPlaceIsTold) {
    std::vector<PassedOver> passedOver;
    EXPECT_TRUE(listFolderFiles(tree.hostPath("absent"), ".vcf", &passedOver).empty());
    EXPECT_TRUE(passedOver.empty());
    tree.file("plain", "BEGIN:VCARD\r\nEND:VCARD\r\n");
    EXPECT_TRUE(listFolderFiles(tree.hostPath("plain"), ".vcf", &passedOver).empty());
    EXPECT_EQ(reportsOf(passedOver), (std::vector<std::string>{" unreadable folder"}));
}

// Run in a child without the privileges that let the superuser read anything: exits 0 when
// the unreadable folder and file are told and the rest is still listed.
void checkUnreadableAsNobody(const std::string& contacts) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    std::vector<PassedOver> passedOver;
    const std::vector<std::string> names = namesOf(listFolderFiles(contacts, ".vcf", &passedOver));
    const bool listed = names == std::vector<std::string>{"open/a.vcf", "open/closed.vcf"};
    const bool told = reportsOf(passedOver) ==
                      std::vector<std::string>{"locked unreadable folder", "open/closed.vcf unreadable file"};
    _exit(listed && told ? 0 : 1);
}

TEST_F(NestedFoldersTest, UnreadableFoldersAndFilesAreTold) {
    tree.file("contacts/locked/hidden-by-rights.vcf", labelledCard("Locked"));
    tree.file("contacts/open/a.vcf", labelledCard("Open"));
    tree.file("contacts/open/closed.vcf", labelledCard("Closed"));
    ASSERT_EQ(chmod(tree.hostPath("contacts/locked").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.hostPath("contacts/open/closed.vcf").c_str(), 0), 0);
    const pid_t child = fork();
    if (child == 0) checkUnreadableAsNobody(tree.hostPath("contacts"));
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(NestedFolderCacheTest, FilesInSubfoldersReadTheSameWhetherKeptOrReadAheadAtEachSearch) {
    FixtureTree tree;
    std::vector<std::string> expected;
    // Enough files that the ones not kept are read ahead on the other thread, by their paths.
    for (const char* book : {"b-work", "a-home", "c"}) {
        for (int i = 0; i < 6; ++i) {
            const std::string path = std::string(book) + "/sub" + std::to_string(i % 2) + "/" + std::to_string(i) + ".vcf";
            tree.file("contacts/" + path, labelledCard(path));
        }
    }
    for (const char* book : {"a-home", "b-work", "c"}) {
        for (const char* file : {"/sub0/0.vcf", "/sub0/2.vcf", "/sub0/4.vcf", "/sub1/1.vcf", "/sub1/3.vcf", "/sub1/5.vcf"})
            expected.push_back(std::string(book) + file + "#1");
    }
    for (const std::size_t budget : {std::size_t{0}, FolderCache::kDefaultKeptBytes}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        FolderCache cache(ItemKind::Contact, budget);
        cache.setSources({tree.hostPath("contacts")});
        for (int search = 0; search < 2; ++search) {
            std::unique_ptr<FolderCache::Snapshot> snapshot = cache.snapshot();
            std::vector<std::string> identities;
            for (std::size_t i = 0; i < snapshot->count(); ++i) {
                const auto record = snapshot->record(i);
                identities.push_back(record ? utf8(record->identity) : "-");
            }
            EXPECT_EQ(identities, expected) << "search " << search;
        }
    }
}

}  // namespace
}  // namespace testing_support
