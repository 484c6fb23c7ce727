// Which stores a folder given for the device's mail makes: the folder itself when it is one
// store, a Thunderbird profile's accounts, or each subfolder that is a store; and every entry
// passed over, named with its reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/mailstore/message_store_sources.h"
#include "tests/support/fixture_tree.h"

namespace {

using platform::MessageStoreSource;
using platform::mailstore::listMessageStores;
using platform::mailstore::MessageStoreListing;

// Builds small folder trees on disk, runs listMessageStores on one path in each and compares the
// result with lists written by hand. A row of the table in the first test gives the files to
// create, the path to pass, the stores expected and the entries expected to be passed over. The
// loop makes the tree, lists it and turns the listing into plain pairs and strings in the form of
// the row. The second test covers the name a store gets when its path ends in a dot or a slash.
// The text here is a small mbox: a From line, one header, a blank line and a body.
const std::string kMbox = "From a\nSubject: s\n\nx\n";

// One tree and the listing it must give. Both expected lists are compared as whole vectors, so an
// entry too many, one missing or two swapped fails the row.
struct Layout {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, content ("/" at the end: a folder)
    std::string given;                                       // relative to the tree
    std::vector<std::pair<std::string, std::string>> stores;  // name, folder relative to the tree
    std::vector<std::string> passedOver;                      // "NAME (REASON)"
};

TEST(MessageStoreSources, TheStoresAFolderMakes) {
    // The expected order follows the paths, uppercase before lowercase, and not the store names:
    // in the last profile row mail/Work comes before mail/tb, although the store found under tb is
    // called Local Folders, which would sort before Work.
    const Layout layouts[] = {
        {"a Maildir is one store, named after its folder",
         {{"Maildir/cur/1:2,S", "x"}, {"Maildir/.Sent/cur/2:2,S", "x"}, {"Maildir/.Junk/cur/3", "x"}},
         "Maildir", {{"Maildir", "Maildir"}}, {}},
        {"a Maildir++ tree whose own cur/ and new/ are not there yet",
         {{"Mail/.Sent/cur/2:2,S", "x"}, {"Mail/.Drafts/new/", ""}}, "Mail", {{"Mail", "Mail"}}, {}},
        {"one Maildir per folder", {{"gmail/INBOX/cur/1", "x"}, {"gmail/[Gmail]/Sent Mail/cur/2", "x"}}, "gmail",
         {{"gmail", "gmail"}}, {}},
        {"mutt's folder of mbox files", {{"Mail/inbox", kMbox}, {"Mail/sent", kMbox}, {"Mail/lists", kMbox}}, "Mail",
         {{"Mail", "Mail"}}, {}},
        {"a folder of stores, and what is none",
         {{"mail/home/cur/1", "x"},
          {"mail/tb/Inbox", kMbox},
          {"mail/tb/Inbox.msf", "mork"},
          {"mail/lists/work/cur/1", "x"},
          {"mail/notes.txt", "hello"},
          {"mail/old.mbox", kMbox},
          {"mail/Inbox.msf", "mork"},
          {"mail/empty/", ""}},
         "mail",
         {{"home", "mail/home"}, {"tb", "mail/tb"}},
         {"Inbox.msf (Thunderbird's index of Inbox, not mail)",
          "empty/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox file)",
          "lists/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox file)",
          "notes.txt (not a mail folder)",
          "old.mbox (an mbox, not one of the five folders)"}},
        {"a Thunderbird profile: its accounts",
         {{"profile/prefs.js", "user_pref();"},
          {"profile/Mail/Local Folders/Inbox", kMbox},
          {"profile/Mail/Local Folders/Trash", ""},
          {"profile/Mail/pop.example.com/Inbox", kMbox},
          {"profile/Mail/smart mailboxes/Inbox.msf", "mork"},
          {"profile/ImapMail/imap.example.com/INBOX", kMbox},
          {"profile/ImapMail/imap.example.com/INBOX.msf", "mork"},
          {"profile/ImapMail/imap.example.org/", ""}},
         "profile",
         {{"imap.example.com", "profile/ImapMail/imap.example.com"},
          {"Local Folders", "profile/Mail/Local Folders"},
          {"pop.example.com", "profile/Mail/pop.example.com"}},
         {"ImapMail/imap.example.org/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox file)",
          "Mail/smart mailboxes/ (no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox file)"}},
        {"a profile in a folder of stores",
         {{"mail/tb/prefs.js", ""}, {"mail/tb/Mail/Local Folders/Inbox", kMbox}, {"mail/Work/new/1", "x"}}, "mail",
         {{"Work", "mail/Work"}, {"Local Folders", "mail/tb/Mail/Local Folders"}}, {}},
        {"a file is no folder of stores", {{"Inbox", kMbox}}, "Inbox", {}, {}},
        {"a missing folder", {}, "nothing", {}, {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // A new tree for each row, so files of one row cannot turn up in the listing of the next.
        // In the row without files the given path does not exist, and the listing must simply be
        // empty.
        testing_support::FixtureTree tree;
        for (const auto& [path, content] : layout.files) {
            if (path.ends_with("/")) tree.folder(path);
            else tree.file(path, content);
        }
        const MessageStoreListing listing = listMessageStores(tree.hostPath(layout.given));
        std::vector<std::pair<std::string, std::string>> stores;
        // Cuts the tree's root and the slash after it from the folder: under a root of /tmp/t, the
        // folder /tmp/t/mail/home becomes mail/home. This relies on the folder being returned
        // under the same root that was passed in.
        for (const MessageStoreSource& store : listing.stores)
            stores.emplace_back(store.name, store.folder.substr(tree.root().size() + 1));
        EXPECT_EQ(stores, layout.stores);
        std::vector<std::string> passedOver;
        // Name and reason are joined into one string, so a change in the wording of a reason fails
        // the test too.
        for (const auto& entry : listing.passedOver) passedOver.push_back(entry.name + " (" + entry.reason + ")");
        EXPECT_EQ(passedOver, layout.passedOver);
    }
}

// The last component of these paths is a dot or nothing at all, and neither may become the name.
// With an empty listing, at(0) throws and the test fails there.
TEST(MessageStoreSources, AStoreGivenAsTheCurrentFolderIsNamedAfterIt) {
    testing_support::FixtureTree tree;
    tree.file("Personal/cur/1", "x");
    EXPECT_EQ(listMessageStores(tree.hostPath("Personal/.")).stores.at(0).name, "Personal");
    EXPECT_EQ(listMessageStores(tree.hostPath("Personal/")).stores.at(0).name, "Personal");
}

}  // namespace
