// A listed mbox message is the one that opens: however its file changes between the search
// and the tap (compacted, rewritten with new status fields, grown, cut), the body shown is that
// message's or none, never another's. And the file is only ever read: up to the length it had
// when its folder was opened, with nothing locked, created or changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "mail_fixture.h"
#include "platform/mapi.h"
#include "platform/owners.h"
#include "tests/support/text.h"

namespace {

using namespace testing_support;
using namespace platform;

std::string entry(const std::string& subject, const std::string& status = "0000", const std::string& body = "") {
    return "From - Wed May 10 12:00:00 2006\nX-Mozilla-Status: " + status + "\nFrom: a@example.com\nSubject: " + subject +
           "\nMessage-ID: <" + subject + "@example.com>\n\n" + (body.empty() ? "body of " + subject : body) + "\n\n";
}

BufferPtr<SPropValue> readProp(IMAPIProp* object, ULONG tag) {
    const SPropTagArray tags{1, &tag};
    ULONG count = 0;
    BufferPtr<SPropValue> values;
    object->GetProps(&tags, MAPI_UNICODE, &count, values.put());
    return values;
}

// The body as the message view reads it, or "no body".
std::string bodyOf(IMessage* message) {
    ObjectPtr<IUnknown> opened;
    if (message->OpenProperty(PR_BODY_W, InterfaceId::IStream, 0, 0, opened.put()) != S_OK) return "no body";
    const std::string bytes = streamBytes(objectAs<IStream>(std::move(opened)), 1023);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return utf8(units);
}

// The Inbox of the first store, as a search walks it: a session, the folder, its contents
// table; every message opened and kept, as the hits keep them, with its entry id.
class ListedInbox {
public:
    explicit ListedInbox(bool list = true) {
        if (MAPILogonEx(0, nullptr, nullptr, 0, session_.put()) != S_OK || !list) return;
        ObjectPtr<IMAPITable> contents = contentsTable();
        if (contents == nullptr) return;
        for (;;) {
            RowSetPtr rows;
            contents->QueryRows(1, 0, rows.put());
            if (rows->cRows == 0) break;
            const SBinary& id = rows->aRow[0].lpProps[0].Value.bin;
            ids.emplace_back(reinterpret_cast<const char*>(id.lpb), id.cb);
            ObjectPtr<IUnknown> opened;
            ULONG type = 0;
            session_->OpenEntry(id.cb, id.lpb, MAPI_BEST_ACCESS, &type, opened.put());
            messages.push_back(objectAs<IMessage>(std::move(opened)));
        }
    }

    // The folder's contents table, opened now.
    ObjectPtr<IMAPITable> contentsTable() {
        ObjectPtr<IMAPITable> stores;
        session_->GetMsgStoresTable(0, stores.put());
        RowSetPtr row;
        stores->QueryRows(1, 0, row.put());
        if (row->cRows == 0) return nullptr;
        ObjectPtr<IMsgStore> store;
        const SBinary& storeId = row->aRow[0].lpProps[0].Value.bin;
        session_->OpenMsgStore(0, storeId.cb, storeId.lpb, 0, store.put());
        const BufferPtr<SPropValue> inboxId = readProp(store.get(), PR_CE_IPM_INBOX_ENTRYID);
        ObjectPtr<IUnknown> opened;
        ULONG type = 0;
        store->OpenEntry(inboxId->Value.bin.cb, inboxId->Value.bin.lpb, 0, &type, opened.put());
        ObjectPtr<IMAPITable> contents;
        objectAs<IMAPIFolder>(std::move(opened))->GetContentsTable(0, contents.put());
        return contents;
    }

    // The message an entry id opens now, through a session of its own; null when none does.
    ObjectPtr<IMessage> openAgain(std::size_t i) {
        ObjectPtr<IMAPISession> session;
        MAPILogonEx(0, nullptr, nullptr, 0, session.put());
        ObjectPtr<IUnknown> opened;
        ULONG type = 0;
        const std::string& id = ids[i];
        if (session->OpenEntry(static_cast<ULONG>(id.size()), reinterpret_cast<const uint8_t*>(id.data()), 0, &type,
                               opened.put()) != S_OK)
            return nullptr;
        return objectAs<IMessage>(std::move(opened));
    }

    std::string subjectOf(std::size_t i) { return utf8(readProp(messages[i].get(), PR_SUBJECT_W)->Value.lpszW); }

    std::vector<std::string> ids;
    std::vector<ObjectPtr<IMessage>> messages;

private:
    MapiInitialization mapi_;
    ObjectPtr<IMAPISession> session_;
};

void rewrite(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Each change made to the file after the search, and what a tap on each of the three listed
// messages shows then (worked out from the change: the message's own body, or none).
TEST(MboxIdentity, ATapShowsTheListedMessageOrNone) {
    const std::string a = entry("a"), b = entry("b"), c = entry("c");
    struct Change {
        const char* what;
        std::string file;
        std::vector<std::string> bodies;  // of a, b, c
    };
    const Change changes[] = {
        {"unchanged", a + b + c, {"body of a\n", "body of b\n", "body of c\n"}},
        {"compacted: the first one gone, the others moved up", b + c, {"no body", "body of b\n", "body of c\n"}},
        {"marked read in place by Thunderbird", entry("a", "0001") + entry("b", "0001") + c,
         {"body of a\n", "body of b\n", "body of c\n"}},
        {"deleted in place by Thunderbird, not yet compacted", a + entry("b", "0009") + c,
         {"body of a\n", "no body", "body of c\n"}},
        {"rewritten by mutt with a Status field in each",
         entry("a").insert(32, "Status: RO\n") + b + entry("c").insert(32, "Status: O\n"),
         {"body of a\n", "body of b\n", "body of c\n"}},
        {"others of the same length in their places", entry("x") + entry("y") + entry("z"),
         {"no body", "no body", "no body"}},
        {"the same messages in another order", c + a + b, {"body of a\n", "body of b\n", "body of c\n"}},
        {"grown: a message more, and the last one longer", a + b + entry("c", "0000", "body of c, and more") + entry("d"),
         {"body of a\n", "body of b\n", "body of c, and more\n"}},
        {"emptied", "", {"no body", "no body", "no body"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        MailFolder mail;
        const std::filesystem::path inbox = mail.add("s", "", "Inbox", a + b + c);
        ListedInbox listed;
        ASSERT_EQ(listed.messages.size(), 3u);
        rewrite(inbox, change.file);
        for (std::size_t i = 0; i < 3; ++i) {
            // A tap on the hit (the message kept open), and the entry id opened anew.
            EXPECT_EQ(bodyOf(listed.messages[i].get()), change.bodies[i]) << i;
            ObjectPtr<IMessage> again = listed.openAgain(i);
            EXPECT_EQ(again == nullptr ? "no body" : bodyOf(again.get()), change.bodies[i]) << i;
        }
    }
}

// The search lists what the file held when its folder was opened: a message being written
// meanwhile stays out, and the last message is read only as far as the file then went.
TEST(MboxIdentity, AFileGrowingDuringTheSearchIsReadAsFarAsItWent) {
    for (const std::size_t messages : {3, 6000}) {  // read on the taker's thread, and ahead on another
        SCOPED_TRACE(messages);
        std::string file;
        for (std::size_t i = 0; i < messages; ++i) file += entry("m" + std::to_string(i));
        MailFolder mail;
        const std::filesystem::path inbox = mail.add("s", "", "Inbox", file);
        ListedInbox session(false);
        ObjectPtr<IMAPITable> contents = session.contentsTable();
        std::ofstream(inbox, std::ios::binary | std::ios::app) << entry("written later");
        std::size_t rows = 0;
        for (;; ++rows) {
            RowSetPtr set;
            contents->QueryRows(1, 0, set.put());
            if (set->cRows == 0) break;
        }
        EXPECT_EQ(rows, messages);
    }
}

// Everything the store folder holds, with sizes, times and contents.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        struct stat info {};
        ::stat(item.path().c_str(), &info);
        std::string record = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                             std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        if (item.is_regular_file()) {
            std::ifstream in(item.path(), std::ios::binary);
            record += " " + std::string(std::istreambuf_iterator<char>(in), {});
        }
        entries[item.path().lexically_relative(root).string()] = record;
    }
    return entries;
}

TEST(MboxIdentity, SearchingAndOpeningCreatesAndChangesNothing) {
    MailFolder mail;
    mail.add("s", "", "Inbox", entry("a") + entry("b", "0009") + entry("c", "0000", ">From quoted\n"));
    mail.add("s", "", "Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
    mail.add("s", "", "Sent", entry("s"));
    const auto before = snapshot(mail.root());
    {
        ListedInbox listed;
        for (const auto& message : listed.messages) bodyOf(message.get());
        readAllMessages();
    }
    EXPECT_EQ(snapshot(mail.root()), before);
}

}  // namespace
