#include "mail/message_search.h"

#include <cstddef>
#include <utility>

#include "core/date_text.h"
#include "core/fixed_text.h"
#include "core/folded_query.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "mail/message_hits.h"
#include "mail/message_texts.h"
#include "platform/owners.h"
#include "platform/text_case.h"

namespace quarrix {

using namespace platform;

namespace {

constexpr ULONG kFolderTags[] = {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_OUTBOX_ENTRYID, PR_CE_IPM_DRAFTS_ENTRYID,
                                 PR_IPM_SENTMAIL_ENTRYID, PR_IPM_WASTEBASKET_ENTRYID};

// The working texts of the message being tested; one message at a time.
MessageTexts texts;

bool tableFull() { return messageHitCount >= static_cast<int32_t>(kMessageHitCapacity); }

bool dateAccepted(DateMode mode) {
    switch (mode) {
    case DateMode::NoDate:
        return true;
    case DateMode::Before:
        return texts.hasDate && isLaterDay(texts.date, searchOptions.mailDate) == 0;
    case DateMode::After:
        return texts.hasDate && isLaterDay(texts.date, searchOptions.mailDate) == 1;
    default:
        return false;
    }
}

// The query as every message of a folder is tested with it. With case ignored, the field is
// compared through the upper-case mapping instead of being converted first: the same result
// (the query was converted once), without rewriting up to 9 700 units of body per message.
class QueryTest {
public:
    explicit QueryTest(const char16_t* query)
        : query_(query), folded_(query, upperCaseTable()), matchCase_(searchOptions.matchCase != 0) {}

    // The field ends at its terminator or after `limit` units, whichever comes first.
    bool foundIn(const char16_t* field, std::size_t limit) const {
        return matchCase_ ? containsQuery(field, query_) : folded_.foundIn(field, limit);
    }
    bool foundIn(const char16_t* field) const { return foundIn(field, textLength(field)); }

private:
    const char16_t* query_;
    FoldedQuery folded_;
    bool matchCase_;
};

// The fields in their order, each when its flag holds exactly 1; the body is read only when
// it is the field left to try.
bool fieldsMatch(IMessage* message, const QueryTest& test) {
    if (searchOptions.mailSender == 1 && test.foundIn(texts.sender)) return true;
    if (searchOptions.mailRecipients == 1 && test.foundIn(texts.recipientsText)) return true;
    if (searchOptions.mailSubject == 1 && test.foundIn(texts.subject)) return true;
    if (searchOptions.mailContent == 1) {
        const std::size_t written = readBodyText(message, texts);
        return test.foundIn(texts.bodyText, written);
    }
    return false;
}

// Tests the message and records it; one that is not recorded is given back on return.
void testMessage(ObjectPtr<IMessage> message, const QueryTest& test) {
    BufferPtr<SPropValue> entryId = readMessageTexts(message.get(), texts);
    char16_t senderCopy[80];
    char16_t subjectCopy[80];
    copyText(senderCopy, texts.sender);
    copyText(subjectCopy, texts.subject);

    const bool recorded =
        !tableFull() && dateAccepted(searchOptions.mailDateMode) && fieldsMatch(message.get(), test);
    if (!recorded) return;
    MessageHit& hit = messageHits[messageHitCount];
    copyText(hit.subject, subjectCopy);
    copyText(hit.sender, senderCopy);
    emptyText(hit.detailText);
    hit.entryId = std::move(entryId);
    hit.message = std::move(message);
    formatDeliveryTime(texts, messageDetails[messageHitCount].timeText);
    ++messageHitCount;
}

// The value array of one store property, or null.
BufferPtr<SPropValue> readStoreProperty(IMsgStore* store, ULONG tag) {
    const SPropTagArray tags{1, &tag};
    ULONG count = 0;
    BufferPtr<SPropValue> array;
    if (!succeeded(store->GetProps(&tags, MAPI_UNICODE, &count, array.put())) || array == nullptr) return nullptr;
    if (count == 1 && array->ulPropTag == tag) return array;
    return nullptr;
}

bool isSmsStore(const SPropValue* displayName) {
    if (displayName == nullptr) return false;
    char16_t name[8];
    if (textLength(displayName->Value.lpszW) >= sizeof name / sizeof name[0]) return false;
    copyText(name, displayName->Value.lpszW);
    return textEquals(upperInPlace(name), u"SMS");
}

void searchStore(IMsgStore* store, char16_t* query) {
    BufferPtr<SPropValue> displayName = readStoreProperty(store, PR_DISPLAY_NAME_W);
    BufferPtr<SPropValue> folders[5];
    for (int i = 0; i < 5; ++i) folders[i] = readStoreProperty(store, kFolderTags[i]);
    const bool skipped = isSmsStore(displayName.get());
    displayName.reset();
    for (BufferPtr<SPropValue>& folder : folders) {
        if (folder == nullptr) continue;
        if (skipped || tableFull()) folder.reset();
        else searchFolder(store, folder.release(), query);
    }
}

}  // namespace

void searchFolder(IMsgStore* store, SPropValue* folderEntryId, char16_t* query) {
    BufferPtr<SPropValue> entryId(folderEntryId);
    // Declared first, so given back last: after the folder and its contents table. Not
    // logged off: the messages opened through the session stay usable with the hits.
    ObjectPtr<IMAPISession> session;
    if (!succeeded(MAPILogonEx(0, nullptr, nullptr, 0, session.put())) || session == nullptr) return;
    ULONG type = 0;
    ObjectPtr<IUnknown> opened;
    const HRESULT result = store->OpenEntry(entryId->Value.bin.cb, entryId->Value.bin.lpb, 0, &type, opened.put());
    entryId.reset();
    if (!succeeded(result) || opened == nullptr || type != MAPI_FOLDER) return;
    const ObjectPtr<IMAPIFolder> folder = objectAs<IMAPIFolder>(std::move(opened));
    ObjectPtr<IMAPITable> contents;
    if (!succeeded(folder->GetContentsTable(0, contents.put())) || contents == nullptr) return;
    const ULONG column = PR_ENTRYID;
    const SPropTagArray columns{1, &column};
    contents->SetColumns(&columns, 0);
    const QueryTest test(query);
    while (!tableFull()) {
        RowSetPtr rows;
        const bool gotRow = succeeded(contents->QueryRows(1, 0, rows.put())) && rows != nullptr && rows->cRows == 1 &&
                            rows->aRow[0].cValues > 0 && rows->aRow[0].lpProps[0].ulPropTag == PR_ENTRYID;
        if (!gotRow) break;
        const SBinary& id = rows->aRow[0].lpProps[0].Value.bin;
        ObjectPtr<IUnknown> entry;
        if (succeeded(session->OpenEntry(id.cb, id.lpb, MAPI_BEST_ACCESS, &type, entry.put())) && entry != nullptr &&
            type == MAPI_MESSAGE)
            testMessage(objectAs<IMessage>(std::move(entry)), test);
    }
}

void searchMessages(char16_t* query) {
    releaseMessageHits();
    if (searchOptions.matchCase == 0) upperInPlace(query);
    const MapiInitialization mapi;
    if (!mapi.initialized()) return;
    ObjectPtr<IMAPISession> session;
    if (!succeeded(MAPILogonEx(0, nullptr, nullptr, 0, session.put())) || session == nullptr) return;
    {
        ObjectPtr<IMAPITable> stores;
        if (succeeded(session->GetMsgStoresTable(MAPI_UNICODE, stores.put())) && stores != nullptr) {
            while (!tableFull()) {
                RowSetPtr rows;
                if (!succeeded(stores->QueryRows(1, 0, rows.put())) || rows == nullptr || rows->cRows == 0) break;
                const SRow& row = rows->aRow[0];
                ObjectPtr<IMsgStore> store;
                if (row.cValues > 0 && row.lpProps[0].ulPropTag == PR_ENTRYID &&
                    succeeded(session->OpenMsgStore(0, row.lpProps[0].Value.bin.cb, row.lpProps[0].Value.bin.lpb, 0,
                                                    store.put())) &&
                    store != nullptr)
                    searchStore(store.get(), query);
            }
        }
    }
    // The stores table goes back above, before the session logs off.
    session->Logoff(0, 0, 0);
}

}  // namespace quarrix
