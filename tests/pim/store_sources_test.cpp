// The store reads each kind from a list of sources, each a folder or a single book file, in
// the order given: every item keeps an identity of its own, whichever source holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pim/pim_session.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/pim_store_mount.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/sqlite_books.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

using platform::pimstore::FolderCache;
using platform::pimstore::ItemKind;

std::string card(const std::string& family, const std::string& extra = "") {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";Zed;;;\r\nFN:Zed " + family + "\r\n" + extra + "END:VCARD\r\n";
}

std::vector<std::string> identities(FolderCache& cache) {
    const auto snapshot = cache.snapshot();
    std::vector<std::string> out;
    for (std::size_t i = 0; i < snapshot->count(); ++i) {
        const auto record = snapshot->record(i);
        out.push_back(record ? utf8(record->identity) : "-");
    }
    return out;
}

class StoreSourcesTest : public PimTest {};

TEST_F(StoreSourcesTest, ItemsComeInTheOrderOfTheSourcesAndKeepIdentitiesOfTheirOwn) {
    tree.file("home/contacts/a.vcf", card("First"));
    tree.file("other/a.vcf", card("Second"));  // the same name in another source
    {
        TestDatabase book(tree.hostPath("profile/abook.sqlite"));
        createThunderbirdBook(book);
        addThunderbirdCard(book, "c-1", {{"LastName", "Third"}});
    }
    const std::vector<std::string> sources = {tree.hostPath("home/contacts"), tree.hostPath("other/a.vcf"),
                                              tree.hostPath("profile/abook.sqlite"), tree.hostPath("missing")};
    FolderCache cache(ItemKind::Contact);
    cache.setSources(sources);
    EXPECT_EQ(identities(cache), (std::vector<std::string>{tree.hostPath("home/contacts/a.vcf") + "#1",
                                                           tree.hostPath("other/a.vcf") + "#1",
                                                           tree.hostPath("profile/abook.sqlite") + "#c-1"}));

    platform::mountPimStore({sources, {}, {}});
    ASSERT_TRUE(quarrix::pimLogon());
    EXPECT_EQ(contacts("zed"), (std::vector<std::string>{"First,Zed |       ", "Second,Zed |       "}));
    EXPECT_EQ(contacts("third"), (std::vector<std::string>{"Third, |       "}));
}

TEST_F(StoreSourcesTest, ABookFileGivenAloneIsRead) {
    // Evolution keeps its calendar and its tasks as two calendar files.
    tree.file("evolution/calendar/system/calendar.ics",
              calendar("BEGIN:VEVENT\r\nUID:e1\r\nSUMMARY:Dentist\r\nDTSTART:20250101T090000Z\r\nEND:VEVENT\r\n"));
    tree.file("evolution/tasks/system/tasks.ics",
              calendar("BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Dentist bill\r\nEND:VTODO\r\n"));
    tree.fifo("evolution/pipe.vcf");
    platform::mountPimStore({{tree.hostPath("evolution/pipe.vcf")},
                             {tree.hostPath("evolution/calendar/system/calendar.ics")},
                             {tree.hostPath("evolution/tasks/system/tasks.ics")}});
    ASSERT_TRUE(quarrix::pimLogon());
    EXPECT_EQ(appointments("dentist").size(), 1u);
    EXPECT_EQ(tasks("dentist").size(), 1u);
    EXPECT_TRUE(contacts("a").empty()) << "a pipe is no book, and is never waited on";
}

TEST_F(StoreSourcesTest, ABookItsProgramSavesToIsReadAnewAtTheNextSearch) {
    // Thunderbird keeps the book open: what it saves goes to the -wal, and the book itself
    // stays as it was.
    TestDatabase thunderbird(tree.hostPath("contacts/abook.sqlite"));
    thunderbird.exec("PRAGMA wal_autocheckpoint = 0");
    createThunderbirdBook(thunderbird);
    addThunderbirdCard(thunderbird, "c-1", {{"LastName", "Early"}});
    FolderCache cache(ItemKind::Contact);
    cache.setSources({tree.hostPath("contacts")});
    EXPECT_EQ(identities(cache), (std::vector<std::string>{"abook.sqlite#c-1"}));
    addThunderbirdCard(thunderbird, "c-2", {{"LastName", "Later"}});
    EXPECT_EQ(identities(cache), (std::vector<std::string>{"abook.sqlite#c-1", "abook.sqlite#c-2"}));
}

}  // namespace
}  // namespace testing_support
