// Which host folder of a store is taken as each of the five device folders, for the layouts
// that real mail tools write: Maildir++ trees, one Maildir per mailbox, Gmail's nested
// folders, names in other letter cases. Every layout is written into a fresh store.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "mail_fixture.h"
#include "platform/mailstore/store_folders.h"
#include "tests/support/text.h"

namespace {

using namespace platform;
using namespace platform::mailstore;
using Taken = std::array<std::string, kFolderCount>;  // Inbox, Outbox, Drafts, Sent, Deleted Items

// One store to build and the answer expected for it. The five names in expected follow the order
// given at Taken, whatever order maildirs lists the folders in.
struct Layout {
    const char* what;
    std::vector<std::string> maildirs;  // relative folders given a cur/ (or, every other one, only a new/)
    std::vector<std::string> others;    // relative folders that are no Maildir (no cur/, no new/)
    Taken expected;
};

// Builds each layout on disk, asks folderSubdirectories for the five names and then feeds each
// name back to folderKindOf, so that the two functions cannot drift apart unnoticed.
TEST(StoreFolders, TheFolderTakenForEachKind) {
    // A kind that no folder was made for still has a name in expected, as .Outbox in the Outlook
    // layout, which creates no such folder.
    const Layout layouts[] = {
        {"Maildir++ with the classic names", {"", ".Outbox", ".Drafts", ".Sent", ".Trash", ".Junk"}, {},
         {"", ".Outbox", ".Drafts", ".Sent", ".Trash"}},
        {"Maildir++ with Outlook's names", {"", ".Sent Items", ".Deleted Items"}, {},
         {"", ".Outbox", ".Drafts", ".Sent Items", ".Deleted Items"}},
        {"Maildir++ with Apple Mail's names", {"", ".Sent Messages", ".Deleted Messages", ".Drafts"}, {},
         {"", ".Outbox", ".Drafts", ".Sent Messages", ".Deleted Messages"}},
        {"several names of one kind: the first of the list",
         {"", ".Sent Messages", ".Sent Items", ".Sent", "Sent", ".Deleted Items", ".Trash"}, {},
         {"", ".Outbox", ".Drafts", ".Sent", ".Trash"}},
        {"one Maildir per mailbox (mbsync, offlineimap)",
         {"INBOX", "Sent", "Drafts", "Trash", "Outbox", "Junk", "Archive", "lists.dev"}, {},
         {"INBOX", "Outbox", "Drafts", "Sent", "Trash"}},
        {"Gmail as nested folders",
         {"INBOX", "[Gmail]/Sent Mail", "[Gmail]/Drafts", "[Gmail]/Trash", "[Gmail]/Spam", "[Gmail]/All Mail"},
         {"[Gmail]"},
         {"INBOX", ".Outbox", "[Gmail]/Drafts", "[Gmail]/Sent Mail", "[Gmail]/Trash"}},
        {"Google Mail joined with dots, its trash called Bin",
         {"INBOX", "[Google Mail].Sent Mail", "[Google Mail].Bin", "[Google Mail].Drafts"}, {},
         {"INBOX", ".Outbox", "[Google Mail].Drafts", "[Google Mail].Sent Mail", "[Google Mail].Bin"}},
        {"folders under the inbox's prefix", {"INBOX", "INBOX.Sent", "INBOX.Drafts", "INBOX.Trash"}, {},
         {"INBOX", ".Outbox", "INBOX.Drafts", "INBOX.Sent", "INBOX.Trash"}},
        {"lower-case names (mu4e)", {"inbox", "sent", "drafts", "trash"}, {},
         {"inbox", ".Outbox", "drafts", "sent", "trash"}},
        {"names differing only in case: the one spelt as listed, else the first in byte order",
         {"INBOX", "sent", "Sent", "TRASH", "trash"}, {}, {"INBOX", ".Outbox", ".Drafts", "Sent", "TRASH"}},
        {"a folder without cur/ or new/ is no Maildir", {"", "Sent Items"}, {".Sent", ".Trash", "INBOX"},
         {"", ".Outbox", ".Drafts", "Sent Items", ".Trash"}},
        {"the root's own messages are the inbox, before an INBOX folder", {"", "INBOX"}, {},
         {"", ".Outbox", ".Drafts", ".Sent", ".Trash"}},
        {"an empty store", {}, {}, {"", ".Outbox", ".Drafts", ".Sent", ".Trash"}},
    };
    for (const Layout& layout : layouts) {
        testing_support::MailFolder mail;
        const std::filesystem::path store = mail.root() / "s";
        std::filesystem::create_directories(store);
        // The folders get cur/ and new/ in turn, so either one alone has to mark a Maildir: in the
        // lower-case layout inbox gets cur/, sent new/, drafts cur/ and trash new/.
        bool withCur = true;
        for (const std::string& folder : layout.maildirs) {
            std::filesystem::create_directories(store / folder / (withCur ? "cur" : "new"));
            withCur = !withCur;
        }
        // A tmp/ makes the folder exist on disk without marking it as a Maildir; that is how .Sent
        // is there to be passed over for Sent Items.
        for (const std::string& folder : layout.others) std::filesystem::create_directories(store / folder / "tmp");

        const Taken taken = folderSubdirectories(store.string());
        EXPECT_EQ(taken, layout.expected) << layout.what;
        for (std::size_t i = 0; i < kFolderCount; ++i) {
            // The index is turned straight into a kind, so the enumerators have to keep the order
            // that expected uses.
            const auto kind = static_cast<FolderKind>(i);
            // The folder taken is one that an entry id may name, as the kind it was taken for.
            FolderKind named = FolderKind::Inbox;
            // named starts as Inbox, so for the first folder it is the returned bool that shows
            // the name was recognised.
            EXPECT_TRUE(folderKindOf(taken[i], named) && named == kind) << layout.what << ": " << taken[i];
        }
    }
}

// The refused names cover mailboxes of other kinds, path steps such as .., a Maildir's own cur and
// suffixes in the wrong place. The accepted ones also show that letter case does not matter, as in
// [google mail].SBD/bin.
TEST(StoreFolders, OnlyTheFiveAreNamedByEntryIds) {
    FolderKind kind = FolderKind::Inbox;
    for (const char* name : {".Junk", "Spam", "[Gmail]/All Mail", "Archive", "../Sent", "Sent/..", "[Gmail]", "Sent/cur",
                             ".Sent/../../x", "[Gmail].sbd/All Mail", "x.sbd/Sent", "..sbd/Sent", "Sent.msf", "Sent.sbd",
                             "[Gmail].mbox/Trash"})
        EXPECT_FALSE(folderKindOf(name, kind)) << name;
    // The same folders as Thunderbird nests them and as archive exports name their files.
    const std::pair<const char*, FolderKind> named[] = {{"[Gmail].sbd/Sent Mail", FolderKind::Sent},
                                                        {"[google mail].SBD/bin", FolderKind::Deleted},
                                                        {"INBOX.sbd/Trash", FolderKind::Deleted},
                                                        {"Inbox.mbox", FolderKind::Inbox},
                                                        {"Unsent Messages", FolderKind::Outbox},
                                                        {"postponed", FolderKind::Drafts}};
    // The comparison stands after the call because the call sets kind, which all the names share.
    for (const auto& [name, expected] : named) EXPECT_TRUE(folderKindOf(name, kind) && kind == expected) << name;
}

TEST(StoreFolders, MessagesOfTheFoldersTakenAreFoundWithTheirFolders) {
    testing_support::MailFolder mail;
    // One text serves for all five messages, so a difference in their flags can come only from the
    // folder or the file name.
    const std::string message = testing_support::mailText({"From: a@example.com", "Subject: s"}, "x\n");
    mail.add("g", "INBOX", "cur/1:2,S", message);
    mail.add("g", "[Gmail]/Sent Mail", "cur/2:2,S", message);
    mail.add("g", "[Gmail]/Trash", "new/3", message);
    mail.add("g", "[Gmail]/Spam", "cur/4", message);
    mail.add("g", "[Gmail]/All Mail", "cur/5", message);
    std::vector<int> folders;
    std::vector<uint32_t> flags;
    for (const testing_support::MessageView& m : testing_support::readAllMessages()) {
        folders.push_back(m.folder);
        flags.push_back(m.flags);
    }
    // The numbers are positions among the five folders: INBOX is 0, Sent Mail 3 and Trash 4. The
    // messages in Spam and All Mail must not turn up.
    EXPECT_EQ(folders, (std::vector<int>{0, 3, 4}));
    // The S after the comma in a file name gives MSGFLAG_READ, the sent folder adds
    // MSGFLAG_FROMME, and new/3 has neither.
    EXPECT_EQ(flags, (std::vector<uint32_t>{MSGFLAG_READ, MSGFLAG_READ | MSGFLAG_FROMME, 0}));
}

}  // namespace
