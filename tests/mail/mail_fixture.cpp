/*
 * Writes mail files into a temporary folder, mounts them as message stores and reads them back
 * through MAPI into plain values that tests can compare. MailFolder owns the directory and mounts
 * again after each add or addStore. readAllMessages then logs on, walks stores, folders and
 * messages, and passes each opened message to viewOf, which gathers properties, recipients and
 * body through the local helpers. The remaining functions build message texts and expected times,
 * or drain a body stream with a chosen read size.
 */
#include "mail_fixture.h"

#include <utime.h>

#include <fstream>
#include <stdexcept>

#include "platform/mailstore/message_store_mount.h"
#include "platform/owners.h"

namespace testing_support {

using namespace platform;

MailFolder::MailFolder() {
    // mkdtemp replaces the X's inside this string and creates the directory, so the string holds
    // the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrix-mail-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = std::filesystem::path(pattern) / "mail";
    std::filesystem::create_directories(root_);
    mount();
}

void MailFolder::mount() const { mountMessageStores(messageStoresIn(root_.string())); }

MailFolder::~MailFolder() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    // The parent is removed because root_ is the "mail" folder inside the directory mkdtemp made.
    std::error_code ignored;
    std::filesystem::remove_all(root_.parent_path(), ignored);
}

std::filesystem::path MailFolder::add(const std::string& store, const std::string& folder, const std::string& file,
                                      const std::string& content, std::time_t modified) {
    const std::filesystem::path path = root_ / store / folder / file;
    // The file argument may bring a directory of its own, such as "cur/1:2,S", so the parent is
    // taken from the joined path. An empty folder adds no level.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement. That must come before utime, since
    // a later flush would set the modification time to now.
    std::ofstream(path, std::ios::binary) << content;
    const utimbuf times{modified, modified};
    ::utime(path.c_str(), &times);
    mount();
    return path;
}

void MailFolder::addStore(const std::string& store) {
    std::filesystem::create_directories(root_ / store);
    mount();
}

namespace {

// Callers must compare the returned tag with the one they asked for: MAPI reports a missing
// property under the same id with type PT_ERROR, and its value is then an error code.
BufferPtr<SPropValue> readProp(IMAPIProp* object, ULONG tag) {
    const SPropTagArray tags{1, &tag};
    ULONG count = 0;
    BufferPtr<SPropValue> values;
    object->GetProps(&tags, MAPI_UNICODE, &count, values.put());
    return values;
}

// The has flag tells a message without a body from one whose body is empty, as both return an
// empty string.
std::u16string readBody(IMessage* message, bool& has) {
    std::u16string body;
    ObjectPtr<IUnknown> opened;
    has = message->OpenProperty(PR_BODY_W, InterfaceId::IStream, 0, 0, opened.put()) == S_OK;
    if (!has) return body;
    const ObjectPtr<IStream> stream = objectAs<IStream>(std::move(opened));
    unsigned char bytes[4096];
    ULONG got = 0;
    std::string all;
    // A short read marks the end, so a body of exactly 8192 bytes takes three reads: 4096, 4096
    // and 0.
    do {
        stream->Read(bytes, sizeof bytes, &got);
        all.append(reinterpret_cast<char*>(bytes), got);
    } while (got == sizeof bytes);
    // Units are put together only after all reads, so one split between two reads stays whole. The
    // low byte comes first: AC 20 becomes 0x20AC. The unsigned casts keep bytes from 0x80 up from
    // being sign-extended, and an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < all.size(); i += 2)
        body.push_back(static_cast<char16_t>(static_cast<unsigned char>(all[i]) |
                                             (static_cast<unsigned char>(all[i + 1]) << 8)));
    return body;
}

std::vector<std::u16string> readRecipients(IMessage* message) {
    std::vector<std::u16string> rows;
    ObjectPtr<IMAPITable> table;
    if (message->GetRecipientTable(0, table.put()) != S_OK) return rows;
    for (;;) {
        RowSetPtr set;
        table->QueryRows(1, 0, set.put());
        if (set->cRows == 0) break;
        std::u16string row;
        for (ULONG i = 0; i < set->aRow[0].cValues; ++i) {
            const SPropValue& v = set->aRow[0].lpProps[i];
            if (i > 0) row += u"|";
            if (v.ulPropTag == PR_RECIPIENT_TYPE) row += static_cast<char16_t>(u'0' + v.Value.l);
            else if (propType(v.ulPropTag) == PT_UNICODE) row += v.Value.lpszW;
            else row += u"-";
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

MessageView viewOf(IMessage* message) {
    MessageView view;
    BufferPtr<SPropValue> v = readProp(message, PR_SUBJECT_W);
    // The union is read as a string only when the tag matches. An absent subject therefore differs
    // from an empty one through hasSubject; sender and time work the same way.
    view.hasSubject = v->ulPropTag == PR_SUBJECT_W;
    if (view.hasSubject) view.subject = v->Value.lpszW;
    v = readProp(message, PR_SENDER_EMAIL_ADDRESS_W);
    view.hasSender = v->ulPropTag == PR_SENDER_EMAIL_ADDRESS_W;
    if (view.hasSender) view.sender = v->Value.lpszW;
    v = readProp(message, PR_MESSAGE_DELIVERY_TIME);
    view.hasTime = v->ulPropTag == PR_MESSAGE_DELIVERY_TIME;
    if (view.hasTime) view.time = v->Value.ft;
    v = readProp(message, PR_MESSAGE_FLAGS);
    view.flags = static_cast<uint32_t>(v->Value.l);
    view.recipients = readRecipients(message);
    view.body = readBody(message, view.hasBody);
    return view;
}

std::vector<MessageView> readAllMessages() {
    std::vector<MessageView> all;
    // Declared before the session so that it is destroyed after it.
    const MapiInitialization mapi;
    ObjectPtr<IMAPISession> session;
    if (MAPILogonEx(0, nullptr, nullptr, 0, session.put()) != S_OK) throw std::runtime_error("logon");
    {
        // This inner block releases the tables, stores and folders before Logoff ends the session
        // they came from.
        ObjectPtr<IMAPITable> stores;
        session->GetMsgStoresTable(MAPI_UNICODE, stores.put());
        // The position here becomes MessageView::folder, so Sent is 3. The order must match the
        // numbers in the header, and the loop bound below the count of tags.
        const ULONG folderTags[] = {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_OUTBOX_ENTRYID, PR_CE_IPM_DRAFTS_ENTRYID,
                                    PR_IPM_SENTMAIL_ENTRYID, PR_IPM_WASTEBASKET_ENTRYID};
        for (;;) {
            RowSetPtr rows;
            stores->QueryRows(1, 0, rows.put());
            if (rows->cRows == 0) break;
            ObjectPtr<IMsgStore> store;
            // Only a reference into the row, so rows has to outlive the open call.
            const SBinary& storeId = rows->aRow[0].lpProps[0].Value.bin;
            if (session->OpenMsgStore(0, storeId.cb, storeId.lpb, 0, store.put()) != S_OK) continue;
            const BufferPtr<SPropValue> name = readProp(store.get(), PR_DISPLAY_NAME_W);
            for (int f = 0; f < 5; ++f) {
                const BufferPtr<SPropValue> folderId = readProp(store.get(), folderTags[f]);
                ObjectPtr<IUnknown> opened;
                ULONG type = 0;
                // A folder that does not open is passed over, and the later ones keep their
                // numbers.
                if (store->OpenEntry(folderId->Value.bin.cb, folderId->Value.bin.lpb, 0, &type, opened.put()) != S_OK)
                    continue;
                const ObjectPtr<IMAPIFolder> folder = objectAs<IMAPIFolder>(std::move(opened));
                ObjectPtr<IMAPITable> contents;
                folder->GetContentsTable(0, contents.put());
                for (;;) {
                    RowSetPtr messageRows;
                    contents->QueryRows(1, 0, messageRows.put());
                    if (messageRows->cRows == 0) break;
                    const SBinary& id = messageRows->aRow[0].lpProps[0].Value.bin;
                    ObjectPtr<IUnknown> entry;
                    if (session->OpenEntry(id.cb, id.lpb, MAPI_BEST_ACCESS, &type, entry.put()) == S_OK) {
                        // The temporary owner keeps the message alive until viewOf returns; the
                        // view holds copies and can outlast it.
                        MessageView view = viewOf(objectAs<IMessage>(std::move(entry)).get());
                        view.store = name->Value.lpszW;
                        view.folder = f;
                        all.push_back(std::move(view));
                    }
                }
            }
        }
    }
    session->Logoff(0, 0, 0);
    return all;
}

// One header "Subject: a" and the body "hi" give "Subject: a\n\nhi"; the empty line stands even
// without headers, and the body gets no newline added.
std::string mailText(const std::vector<std::string>& headers, const std::string& body) {
    std::string text;
    for (const std::string& line : headers) text += line + "\n";
    return text + "\n" + body;
}

FILETIME fileTimeOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    const int64_t unixTime = ::timegm(&tm);
    // FILETIME counts 100-nanosecond steps from 1601, so the seconds between 1601 and 1970 are
    // added first: Unix time 1147262400 becomes 12791736000 seconds, then 127917360000000000
    // steps.
    return FILETIME{static_cast<uint64_t>(unixTime + 11644473600LL) * 10000000u};
}

// The caller picks readSize to try different splits; 10 bytes at size 4 arrive as 4, 4 and 2. It
// must be above zero, because the loop ends only on a read shorter than readSize.
std::string streamBytes(platform::ObjectPtr<platform::IStream> stream, platform::ULONG readSize) {
    if (stream == nullptr) return "no body";
    std::string bytes;
    std::vector<char> buffer(readSize);
    platform::ULONG got = 0;
    do {
        // A failed read shows in the text, so a comparison of two bodies sees it.
        if (stream->Read(buffer.data(), readSize, &got) != platform::S_OK) return bytes + "<read failed>";
        bytes.append(buffer.data(), got);
    } while (got == readSize);
    return bytes;
}

}  // namespace testing_support
