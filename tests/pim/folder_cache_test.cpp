// The store's folder cache keeps what it parsed only up to its budget: a folder larger than
// the budget reads the same at every search, and a file that changes is read anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pim.h"
#include "platform/pimstore/folder_cache.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::pimstore::FolderCache;
using platform::pimstore::ItemKind;

std::string card(const std::string& name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + name + "\r\nN:" + name + ";;;;\r\nFN:" + name + "\r\nEND:VCARD\r\n";
}

// Every position of one search's snapshot: the item's identity, or "-" where none parses.
std::vector<std::string> search(FolderCache& cache) {
    std::unique_ptr<FolderCache::Snapshot> snapshot = cache.snapshot();
    std::vector<std::string> out;
    for (std::size_t i = 0; i < snapshot->count(); ++i) {
        const auto record = snapshot->record(i);
        out.push_back(record ? utf8(record->identity) : "-");
    }
    EXPECT_EQ(snapshot->record(snapshot->count()), nullptr);
    return out;
}

TEST(FolderCacheTest, AFolderPastItsBudgetReadsTheSameAtEverySearchAndChangesAreSeen) {
    FixtureTree tree;
    std::vector<std::string> expected;
    for (int i = 10; i < 40; ++i) {
        const std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
        tree.file("contacts/" + std::to_string(i) + ".vcf", card(a) + card(b));
        expected.insert(expected.end(), {a, b});
    }
    tree.file("contacts/20.vcf", card("a20") + "BEGIN:VCARD\r\nEND:VCARD\r\n" + card("b20"));
    expected.insert(expected.begin() + 21, "-");  // an empty card takes its place and parses to nothing

    for (const std::size_t budget : {std::size_t{0}, std::size_t{4000}, FolderCache::kDefaultKeptBytes}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        FolderCache cache(ItemKind::Contact, budget);
        cache.setSources({tree.hostPath("contacts")});
        EXPECT_EQ(search(cache), expected);
        EXPECT_LE(cache.keptBytes(), budget);
        EXPECT_EQ(search(cache), expected) << "the next search, from what was kept and what is parsed again";

        tree.file("contacts/39.vcf", card("changed"));
        tree.file("contacts/10.vcf", card("first") + card("second") + card("third"));
        std::vector<std::string> changed = expected;
        changed.erase(changed.end() - 2, changed.end());
        changed.push_back("changed");
        changed.erase(changed.begin(), changed.begin() + 2);
        changed.insert(changed.begin(), {"first", "second", "third"});
        EXPECT_EQ(search(cache), changed);

        tree.file("contacts/39.vcf", card("a39") + card("b39"));
        tree.file("contacts/10.vcf", card("a10") + card("b10"));
    }
}

}  // namespace
}  // namespace testing_support
