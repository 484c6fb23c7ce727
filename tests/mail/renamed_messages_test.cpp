// A synchroniser renames Maildir messages all day: flags change within cur/, new messages move
// to cur/ once seen, messages are rewritten through tmp/ under the same name or deleted. A
// message is known by its unique name, so a search lists it whatever it is renamed to while
// the folder is read, reads it when it was renamed between the listing and its reading, and a
// tap on its hit reads it under whatever name it has by then. The renames are made at the
// store's seams (between the reads of new/ and cur/, after cur/, after the listing), not by
// timing.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mail/message_body.h"
#include "platform/mailstore/maildir_listing.h"
#include "platform/mailstore/message_store_mount.h"
#include "search_fixture.h"
#include "shell/email_rows.h"

namespace {

using namespace testing_support;
using namespace quarrix;
using platform::mailstore::listFolderMessages;
using platform::mailstore::ListingSeam;
using platform::mailstore::setListingSeam;

std::string message(const std::string& subject, const std::string& body) {
    return mailText({"From: sync@x.org", "Subject: " + subject, "Date: Wed, 10 May 2006 08:00:00 +0000"}, body);
}

class RenamedMessagesTest : public EmailSearchTest {
protected:
    void TearDown() override {
        setListingSeam(nullptr);
        platform::setMessageGoneHandler(nullptr);
        EmailSearchTest::TearDown();
    }

public:
    // What the cases change the folder with.
    using EmailSearchTest::mail;

    // The Inbox of store "s": the folder the renames happen in.
    std::string inbox() const { return (mail.root() / "s").string(); }
    std::string at(const std::string& relative) const { return inbox() + "/" + relative; }
    void rename(const std::string& from, const std::string& to) const {
        ASSERT_EQ(std::rename(at(from).c_str(), at(to).c_str()), 0) << from << " -> " << to;
    }
    void remove(const std::string& relative) const { ASSERT_EQ(std::remove(at(relative).c_str()), 0) << relative; }
    // A rewrite as synchronisers make it: the new text written in tmp/, then renamed over the old.
    void rewrite(const std::string& relative, const std::string& content) {
        mail.add("s", "", "tmp/rewrite", content);
        rename("tmp/rewrite", relative);
    }

protected:
    std::vector<std::string> listed() const {
        const platform::mailstore::MessageList list = listFolderMessages(inbox());
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) names.emplace_back(list[i]);
        return names;
    }
};

// Each case changes the folder once, at one seam of the listing.
struct ListingCase {
    const char* what;
    ListingSeam when;
    std::function<void(RenamedMessagesTest&)> change;
    std::vector<std::string> listed;
};

TEST_F(RenamedMessagesTest, AMessageRenamedWhileTheFolderIsListedIsListedOnceUnderItsNameNow) {
    const ListingCase cases[] = {
        {"moved from new/ to cur/ between the reads of new/ and cur/", ListingSeam::NewRead,
         [](RenamedMessagesTest& t) { t.rename("new/2.b", "cur/2.b:2,S"); },
         {"cur/1.a:2,", "cur/2.b:2,S", "cur/3.c:2,RS"}},
        // The entry leaves a place the reading has not reached for one it has passed: what a
        // directory read can meet when an entry is renamed under it.
        {"moved from cur/ to new/ between the reads", ListingSeam::NewRead,
         [](RenamedMessagesTest& t) { t.rename("cur/3.c:2,RS", "new/3.c"); },
         {"cur/1.a:2,", "new/2.b", "new/3.c"}},
        {"flags changed once cur/ was read", ListingSeam::CurRead,
         [](RenamedMessagesTest& t) { t.rename("cur/1.a:2,", "cur/1.a:2,FS"); },
         {"cur/1.a:2,FS", "new/2.b", "cur/3.c:2,RS"}},
        {"delivered through tmp/ while new/ was read", ListingSeam::NewRead,
         [](RenamedMessagesTest& t) {
             t.mail.add("s", "", "tmp/2.5.d", message("late", "x\n"));
             t.rename("tmp/2.5.d", "new/2.5.d");
         },
         {"cur/1.a:2,", "new/2.5.d", "new/2.b", "cur/3.c:2,RS"}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(inbox());
        mail.add("s", "", "cur/1.a:2,", message("one", "x\n"));
        mail.add("s", "", "new/2.b", message("two", "x\n"));
        mail.add("s", "", "cur/3.c:2,RS", message("three", "x\n"));
        mail.add("s", "", "tmp/.keep", "");
        bool changed = false;
        setListingSeam([&](ListingSeam where, const std::string&) {
            if (where != c.when || changed) return;
            changed = true;
            c.change(*this);
        });
        EXPECT_EQ(listed(), c.listed);
        EXPECT_TRUE(changed);
    }
}

// Renamed after the folder was listed and before its messages are read: each message that is
// still there is read under its name now, and only one that is gone is not listed.
TEST_F(RenamedMessagesTest, AMessageRenamedBetweenTheListingAndItsReadingIsReadUnderItsNameNow) {
    struct Case {
        const char* what;
        std::function<void(RenamedMessagesTest&)> change;
        std::vector<std::u16string> found;
    } cases[] = {
        {"flags changed", [](RenamedMessagesTest& t) { t.rename("cur/2.b:2,", "cur/2.b:2,RS"); },
         {u"sync one", u"sync two", u"sync three"}},
        {"moved from new/ to cur/", [](RenamedMessagesTest& t) { t.rename("new/1.a", "cur/1.a:2,S"); },
         {u"sync one", u"sync two", u"sync three"}},
        {"deleted", [](RenamedMessagesTest& t) { t.remove("cur/2.b:2,"); }, {u"sync one", u"sync three"}},
        {"rewritten under the same name",
         [](RenamedMessagesTest& t) { t.rewrite("cur/2.b:2,", message("sync two again", "x\n")); },
         {u"sync one", u"sync two again", u"sync three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(inbox());
        mail.add("s", "", "new/1.a", message("sync one", "x\n"));
        mail.add("s", "", "cur/2.b:2,", message("sync two", "x\n"));
        mail.add("s", "", "cur/3.c:2,S", message("sync three", "x\n"));
        bool changed = false;
        setListingSeam([&](ListingSeam where, const std::string&) {
            if (where != ListingSeam::Listed || changed) return;
            changed = true;
            c.change(*this);
        });
        EXPECT_EQ(search(u"sync"), c.found);
        EXPECT_TRUE(changed);
        setListingSeam(nullptr);
    }
}

// A tap reads the body of the message as the folder holds it then; one that is gone has an
// empty body, and the host is told it is gone.
TEST_F(RenamedMessagesTest, ATapAfterTheMessageWasRenamedReadsItUnderItsNameNow) {
    struct Case {
        const char* what;
        std::function<void(RenamedMessagesTest&)> change;
        std::u16string body;
        bool gone;
    } cases[] = {
        {"flags changed", [](RenamedMessagesTest& t) { t.rename("cur/1.a:2,S", "cur/1.a:2,RS"); }, u"first body\n", false},
        {"moved from new/ to cur/", [](RenamedMessagesTest& t) { t.rename("new/1.a", "cur/1.a:2,S"); }, u"first body\n",
         false},
        {"deleted", [](RenamedMessagesTest& t) { t.remove("cur/1.a:2,S"); }, u"", true},
        {"rewritten under the same name",
         [](RenamedMessagesTest& t) { t.rewrite("cur/1.a:2,S", message("tapped", "second body\n")); },
         u"second body\n", false},
    };
    std::vector<std::string> gone;
    platform::setMessageGoneHandler([&](const std::string& path) { gone.push_back(path); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(inbox());
        // A second message, so that the tapped one's file is not the last one the search read.
        const std::string tapped = c.what == std::string("moved from new/ to cur/") ? "new/1.a" : "cur/1.a:2,S";
        mail.add("s", "", tapped, message("tapped", "first body\n"));
        mail.add("s", "", "cur/2.b:2,S", message("tapped too", "other body\n"));
        ASSERT_EQ(search(u"tapped"), (std::vector<std::u16string>{u"tapped", u"tapped too"}));
        c.change(*this);
        gone.clear();
        readMessageBody(0);
        EXPECT_EQ(std::u16string(messageBody), c.body);
        EXPECT_EQ(gone, c.gone ? std::vector<std::string>{at(tapped)} : std::vector<std::string>{});
        readMessageBody(1);
        EXPECT_EQ(std::u16string(messageBody), u"other body\n");
    }
}

}  // namespace
