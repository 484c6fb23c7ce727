#include "platform/mailstore/store_objects.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/linux/ascii_text.h"
#include "platform/mailstore/mbox_contents_table.h"
#include "platform/mailstore/message_file.h"
#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_fields.h"
#include "platform/mailtext/message_headers.h"
#include "platform/mailtext/plain_headers.h"
#include "platform/mailtext/utf8_decoder.h"

namespace platform::mailstore {

// What a message's bytes say is read by the message readers.
using mailtext::HeaderFields;
using mailtext::MessageHeaders;
using mailtext::MessageStart;
using mailtext::openBodyStream;
using mailtext::readMessageHeadersFully;
using mailtext::readPlainHeaders;
using mailtext::scanLeadingHeader;
using mailtext::Recipient;
using mailtext::utf16FromUtf8;

namespace {

// The host path of a folder (or of a Maildir message's folder) of a mounted store.
std::string folderDir(const MessageStores& stores, const EntryTarget& target) {
    const std::string& store = (*stores)[target.store].folder;
    std::string dir;
    dir.reserve(store.size() + target.folder.size() + target.message.size() + 2);
    dir.append(store);
    if (!target.folder.empty()) dir.append("/").append(target.folder);
    return dir;
}

// Whether the bytes hold the blank line that ends a header.
bool holdsBlankLine(std::string_view bytes) {
    return bytes.find("\n\n") != std::string_view::npos || bytes.find("\n\r\n") != std::string_view::npos;
}

// Every entry id an object is asked to open must be one of ours, naming a mounted store.
bool decodeAs(EntryKind kind, ULONG size, const uint8_t* bytes, const MessageStores& stores, EntryTarget& target) {
    return decodeEntryId(bytes, size, target) && target.store < stores->size() &&
           (target.kind == kind || (kind == EntryKind::Message && target.kind == EntryKind::MboxMessage));
}

// How often a message whose file has moved is looked up again before it is given up: it may be
// renamed again between a lookup and the reading of what was found.
constexpr int kLookups = 3;

// A Maildir message no longer under the name it was read by, found again by its unique name in
// new/ or cur/, under the flags it has now, and read (whole, or as far as the folder's
// read-ahead reads); path (whose first folderDirSize bytes are its folder's) and relative
// ("cur/NAME") then name where it is. Null when neither holds it any more (*gone is then set)
// or it is there and cannot be read.
const LoadedFile* loadMoved(MessageFiles& files, std::string& path, std::size_t folderDirSize, std::string& relative,
                            bool whole, bool* gone) {
    const std::string folder = path.substr(0, folderDirSize);
    const std::string unique(uniqueNameOf(relative));
    for (int lookup = 0; lookup < kLookups; ++lookup) {
        std::string found = findMessage(folder, unique, relative);
        if (found.empty() && gone != nullptr) *gone = true;
        if (found.empty()) return nullptr;
        relative = std::move(found);
        path.resize(folderDirSize);
        path.append("/").append(relative);
        const LoadedFile* file = whole ? files.loadWhole(path) : files.load(folder, path);
        if (file != nullptr) return file;
    }
    return nullptr;
}

}  // namespace

HRESULT getProps(const std::vector<Property>& properties, const SPropTagArray* tags, ULONG* count,
                 SPropValue** props) {
    if (tags == nullptr || count == nullptr || props == nullptr || (tags->cValues > 0 && tags->aulPropTag == nullptr))
        return MAPI_E_INVALID_PARAMETER;
    bool anyMissing = false;
    *props = buildPropArray(properties, tags->aulPropTag, tags->cValues, anyMissing);
    *count = tags->cValues;
    return anyMissing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

// --- Session

HRESULT Session::GetMsgStoresTable(ULONG, IMAPITable** table) {
    if (table == nullptr) return MAPI_E_INVALID_PARAMETER;
    if (loggedOff_) return MAPI_E_CALL_FAILED;
    std::vector<std::vector<Property>> rows;
    for (uint32_t i = 0; i < stores_->size(); ++i) {
        EntryTarget target;
        target.store = i;
        rows.push_back({binaryProperty(PR_ENTRYID, encodeEntryId(target)),
                        textProperty(PR_DISPLAY_NAME_W, utf16FromUtf8((*stores_)[i].name.c_str()))});
    }
    *table = new PropertyTable(std::move(rows), {PR_ENTRYID, PR_DISPLAY_NAME_W});
    return S_OK;
}

HRESULT Session::OpenMsgStore(uintptr_t, ULONG cbEntryId, const uint8_t* entryId, ULONG, IMsgStore** store) {
    if (store == nullptr) return MAPI_E_INVALID_PARAMETER;
    *store = nullptr;
    if (loggedOff_) return MAPI_E_CALL_FAILED;
    EntryTarget target;
    if (!decodeAs(EntryKind::Store, cbEntryId, entryId, stores_, target)) return MAPI_E_INVALID_ENTRYID;
    if (::access((*stores_)[target.store].folder.c_str(), R_OK | X_OK) != 0) return MAPI_E_NOT_FOUND;
    *store = new Store(stores_, target.store);
    return S_OK;
}

HRESULT Session::OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG, ULONG* objectType, IUnknown** out) {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    if (loggedOff_) return MAPI_E_CALL_FAILED;
    EntryTarget target;
    if (!decodeAs(EntryKind::Message, cbEntryId, entryId, stores_, target)) return MAPI_E_INVALID_ENTRYID;
    Message* message = Message::open(stores_, target, files_);
    if (message == nullptr) return MAPI_E_NOT_FOUND;
    if (objectType != nullptr) *objectType = MAPI_MESSAGE;
    *out = message;
    return S_OK;
}

HRESULT Session::Logoff(uintptr_t, ULONG, ULONG) {
    loggedOff_ = true;
    return S_OK;
}

// --- Store

Store::Store(MessageStores stores, uint32_t index) : stores_(std::move(stores)), index_(index) {
    const MessageStoreSource& source = (*stores_)[index_];
    EntryTarget self;
    self.store = index_;
    properties_.push_back(binaryProperty(PR_ENTRYID, encodeEntryId(self)));
    properties_.push_back(textProperty(PR_DISPLAY_NAME_W, utf16FromUtf8(source.name.c_str())));
    const ULONG folderTags[kFolderCount] = {PR_CE_IPM_INBOX_ENTRYID, PR_IPM_OUTBOX_ENTRYID, PR_CE_IPM_DRAFTS_ENTRYID,
                                            PR_IPM_SENTMAIL_ENTRYID, PR_IPM_WASTEBASKET_ENTRYID};
    std::array<std::string, kFolderCount> taken = folderSubdirectories(source.folder);
    for (std::size_t i = 0; i < kFolderCount; ++i) {
        EntryTarget folder;
        folder.kind = EntryKind::Folder;
        folder.store = index_;
        folder.folder = std::move(taken[i]);
        properties_.push_back(binaryProperty(folderTags[i], encodeEntryId(folder)));
    }
}

HRESULT Store::GetProps(const SPropTagArray* tags, ULONG, ULONG* count, SPropValue** props) {
    return getProps(properties_, tags, count, props);
}

HRESULT Store::OpenProperty(ULONG, InterfaceId, ULONG, ULONG, IUnknown** out) {
    if (out != nullptr) *out = nullptr;
    return MAPI_E_NO_SUPPORT;
}

HRESULT Store::OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG, ULONG* objectType, IUnknown** out) {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    EntryTarget target;
    if (!decodeAs(EntryKind::Folder, cbEntryId, entryId, stores_, target) || target.store != index_)
        return MAPI_E_INVALID_ENTRYID;
    if (objectType != nullptr) *objectType = MAPI_FOLDER;
    *out = new Folder(stores_, std::move(target));
    return S_OK;
}

// --- Folder

Folder::Folder(MessageStores stores, EntryTarget target) : stores_(std::move(stores)), target_(std::move(target)) {}

HRESULT Folder::GetProps(const SPropTagArray* tags, ULONG, ULONG* count, SPropValue** props) {
    // The host folder's own name: its last part, without the dot of a Maildir++ folder (or the
    // ".mbox" of an exported mbox file).
    std::string name = target_.folder.substr(target_.folder.rfind('/') + 1);
    if (!name.empty() && name[0] == '.') name.erase(0, 1);
    if (name.size() > 5 && linux_host::equalsIgnoringCase(std::string_view(name).substr(name.size() - 5), ".mbox"))
        name.resize(name.size() - 5);
    if (name.empty()) name = "Inbox";
    return getProps({binaryProperty(PR_ENTRYID, encodeEntryId(target_)),
                     textProperty(PR_DISPLAY_NAME_W, utf16FromUtf8(name.c_str()))},
                    tags, count, props);
}

HRESULT Folder::OpenProperty(ULONG, InterfaceId, ULONG, ULONG, IUnknown** out) {
    if (out != nullptr) *out = nullptr;
    return MAPI_E_NO_SUPPORT;
}

HRESULT Folder::GetContentsTable(ULONG, IMAPITable** table) {
    if (table == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::string dir = folderDir(stores_, target_);
    // A folder is a Maildir, or else an mbox file (or nothing, and lists nothing either way).
    if (!isDirectory(dir)) {
        *table = new MboxContentsTable(target_, dir);
        return S_OK;
    }
    std::shared_ptr<MaildirWatch> watch;
    MessageList messages = listFolderMessages(dir, &watch);
    *table = new ContentsTable(target_, std::move(messages), std::move(dir), std::move(watch));
    return S_OK;
}

// --- ContentsTable

bool FolderMessagePaths::equals(std::size_t i, const std::string& path) const {
    const std::string_view name = messages_[i];
    return path.size() == folderDir_.size() + 1 + name.size() && path.starts_with(folderDir_) &&
           path[folderDir_.size()] == '/' && path.ends_with(name);
}

void FolderMessagePaths::copyTo(std::size_t i, std::string& out) const {
    out.assign(folderDir_).append("/").append(messages_[i]);
}

ContentsTable::ContentsTable(const EntryTarget& folder, MessageList messages, std::string folderDir,
                             std::shared_ptr<MaildirWatch> watch)
    : message_(folder), messages_(std::make_shared<const FolderMessagePaths>(std::move(folderDir), std::move(messages))),
      folderDir_(messages_->folderDir()),
      row_{binaryProperty(PR_ENTRYID, {})}, watch_(std::move(watch)) {
    message_.kind = EntryKind::Message;
    if (watch_ != nullptr) lendWatch(folderDir_, watch_);
    // A search opens the messages in table order: the files are read on another core
    // meanwhile, ahead of it, at first only as far as headers go, whole once a body is asked
    // for.
    if (messages_->size() > 1) {
        readAhead_ = std::make_shared<FileReadAhead>(messages_, kMessageHeaderReadLimit);
        lendReadAhead(folderDir_, readAhead_);
    }
}

ContentsTable::~ContentsTable() {
    if (watch_ != nullptr) withdrawWatch(*watch_);
    if (readAhead_ != nullptr) withdrawReadAhead(*readAhead_);
}

HRESULT ContentsTable::SetColumns(const SPropTagArray* columns, ULONG) { return setTableColumns(columns, columns_); }

HRESULT ContentsTable::QueryRows(LONG rowCount, ULONG, SRowSet** rows) {
    if (rows == nullptr || rowCount < 0) return MAPI_E_INVALID_PARAMETER;
    *rows = nullptr;
    const std::size_t taken = std::min<std::size_t>(messages_->size() - next_, static_cast<std::size_t>(rowCount));
    RowSetPtr set = newRowSet(taken);
    if (set == nullptr) return MAPI_E_CALL_FAILED;
    // Each row's entry id is made as it is asked for, so that the table keeps only the names.
    for (std::size_t i = 0; i < taken; ++i, ++next_) {
        message_.message.assign(messages_->name(next_));
        row_[0].bytes = encodeEntryId(message_);
        bool anyMissing = false;
        set->aRow[i].lpProps = buildPropArray(row_, columns_.data(), columns_.size(), anyMissing);
        set->aRow[i].cValues = static_cast<ULONG>(columns_.size());
        set->cRows = static_cast<ULONG>(i + 1);
    }
    *rows = set.release();
    return S_OK;
}

// --- Message

Message* Message::open(const MessageStores& stores, const EntryTarget& listed,
                       const std::shared_ptr<MessageFiles>& files) {
    EntryTarget target = listed;  // a Maildir message's name as it is now
    FolderKind folder = FolderKind::Inbox;
    folderKindOf(target.folder, folder);
    std::string path = folderDir(stores, target);  // with room for a Maildir message's name
    const std::size_t folderDirSize = path.size();
    Message* message = nullptr;
    if (target.kind == EntryKind::MboxMessage) {
        MboxPosition position = target.mbox;  // where the message is now
        const LoadedFile* file = files->loadMbox(path, position);
        if (file != nullptr && file->shortened && !holdsBlankLine(file->bytes)) file = files->loadMboxWhole(path, position);
        if (file == nullptr) return nullptr;
        message = fromHeader(*file, target, folderMessageFlags(folder) | (file->markedRead ? MSGFLAG_READ : 0));
        message->mbox_ = position;
        message->isMbox_ = true;
    } else {
        path.append("/").append(target.message);
        const LoadedFile* file = files->load(std::string_view(path).substr(0, folderDirSize), path);
        if (file == nullptr) file = loadMoved(*files, path, folderDirSize, target.message, false, nullptr);
        if (file != nullptr && file->shortened && !holdsBlankLine(file->bytes)) {
            // A header longer than what was read of the file.
            file = files->loadWhole(path);
            if (file == nullptr) file = loadMoved(*files, path, folderDirSize, target.message, true, nullptr);
        }
        if (file == nullptr) return nullptr;
        message = fromHeader(*file, target, messageFlags(target.message, folder));
    }
    message->files_ = files;
    message->path_ = std::move(path);
    message->folderDirSize_ = folderDirSize;
    return message;
}

Message* Message::fromHeader(const LoadedFile& file, const EntryTarget& target, uint32_t flags) {
    std::size_t headerSize = 0;
    const HeaderFields fields = scanLeadingHeader(file.bytes, headerSize);
    const std::string_view block = file.bytes.substr(0, headerSize);
    MessageHeaders headers;  // moved from as the properties are made
    if (!readPlainHeaders(fields, headers)) headers = readMessageHeadersFully(block);

    auto* message = new Message();
    message->loaded_ = file.generation;
    auto& p = message->properties_;
    p.reserve(5);
    p.push_back(binaryProperty(PR_ENTRYID, encodeEntryId(target)));
    if (headers.hasSubject) p.push_back(textProperty(PR_SUBJECT_W, std::move(headers.subject)));
    if (headers.hasSender) p.push_back(textProperty(PR_SENDER_EMAIL_ADDRESS_W, std::move(headers.sender)));
    if (headers.hasTime) p.push_back(timeProperty(PR_MESSAGE_DELIVERY_TIME, headers.deliveryTime));
    else if (file.hasWriteTime) p.push_back(timeProperty(PR_MESSAGE_DELIVERY_TIME, file.writeTime));
    p.push_back(longProperty(PR_MESSAGE_FLAGS, static_cast<LONG>(flags)));
    PropertyRows recipients;
    recipients.reserve(headers.recipients.size());
    for (Recipient& recipient : headers.recipients) {
        std::vector<Property> row{longProperty(PR_RECIPIENT_TYPE, recipient.type)};
        if (recipient.hasName) row.push_back(textProperty(PR_DISPLAY_NAME_W, std::move(recipient.name)));
        row.push_back(textProperty(PR_EMAIL_ADDRESS_W, std::move(recipient.address)));
        recipients.push_back(std::move(row));
    }
    message->recipients_ = std::make_shared<const PropertyRows>(std::move(recipients));
    return message;
}

HRESULT Message::GetProps(const SPropTagArray* tags, ULONG, ULONG* count, SPropValue** props) {
    return getProps(properties_, tags, count, props);
}

HRESULT Message::OpenProperty(ULONG tag, InterfaceId interface, ULONG, ULONG, IUnknown** out) {
    if (out == nullptr) return MAPI_E_INVALID_PARAMETER;
    *out = nullptr;
    if (tag != PR_BODY_W || interface != InterfaceId::IStream) return MAPI_E_NO_SUPPORT;
    // The search opens the body right after the header, while the files' buffer still holds
    // the file; later (or when only its header was read) the file is read again, as the
    // message keeps no body between reads.
    std::shared_ptr<MessageFiles> files = files_.lock();
    if (files == nullptr) files = std::make_shared<MessageFiles>();
    files->wantWholeFiles(ownFolderDir());
    const LoadedFile* file = files->loaded(loaded_);
    if (file == nullptr || file->shortened) {
        // An mbox message is found again where it is now (never another in its place); a
        // Maildir message by its unique name.
        if (isMbox_) {
            file = files->loadMboxWhole(path_, mbox_);
        } else {
            file = files->loadWhole(path_);
            if (file == nullptr) {
                std::string relative = path_.substr(folderDirSize_ + 1);
                bool gone = false;
                file = loadMoved(*files, path_, folderDirSize_, relative, true, &gone);
                if (gone) tellMessageGone(path_);
            }
        }
        if (file == nullptr) return MAPI_E_NOT_FOUND;
        loaded_ = file->generation;
    }
    MessageStart start{file->bytes, file->complete};
    if (isMbox_) {
        start.offset = mbox_.offset + file->fromLine;
        start.length = mbox_.length - file->fromLine;
        start.fromQuoted = true;
    }
    IStream* stream = openBodyStream(start, path_);
    if (stream == nullptr) return MAPI_E_NOT_FOUND;
    *out = stream;
    return S_OK;
}

HRESULT Message::GetRecipientTable(ULONG, IMAPITable** table) {
    if (table == nullptr) return MAPI_E_INVALID_PARAMETER;
    *table = new PropertyTable(recipients_, {PR_RECIPIENT_TYPE, PR_DISPLAY_NAME_W, PR_EMAIL_ADDRESS_W});
    return S_OK;
}

}  // namespace platform::mailstore
