// The objects a session hands out, over one mail folder on the host; a session and what it
// hands out are used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mailstore/entry_ids.h"
#include "platform/mailstore/maildir_layout.h"
#include "platform/mailstore/maildir_listing.h"
#include "platform/mailstore/message_store_mount.h"
#include "platform/mailstore/message_file.h"
#include "platform/mailstore/prop_values.h"
#include "platform/mailtext/counted.h"
#include "platform/mapi.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::mailstore {

// The mounted stores, as a session found them when it started.
using MessageStores = std::shared_ptr<const std::vector<MessageStoreSource>>;

// Tells the host's handler (setMessageGoneHandler) that the message last known at hostPath is gone.
void tellMessageGone(const std::string& hostPath);

// GetProps over a fixed set of properties.
HRESULT getProps(const std::vector<Property>& properties, const SPropTagArray* tags, ULONG* count,
                 SPropValue** props);

class Session final : public Counted<IMAPISession> {
public:
    explicit Session(MessageStores stores) : stores_(std::move(stores)), files_(std::make_shared<MessageFiles>()) {}
    HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) override;
    HRESULT OpenMsgStore(uintptr_t uiParam, ULONG cbEntryId, const uint8_t* entryId, ULONG flags,
                         IMsgStore** store) override;
    HRESULT OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG flags, ULONG* objectType,
                      IUnknown** out) override;
    HRESULT Logoff(uintptr_t uiParam, ULONG flags, ULONG reserved) override;

private:
    MessageStores stores_;
    std::shared_ptr<MessageFiles> files_;
    bool loggedOff_ = false;
};

class Store final : public Counted<IMsgStore> {
public:
    Store(MessageStores stores, uint32_t index);
    HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count, SPropValue** props) override;
    HRESULT OpenProperty(ULONG tag, InterfaceId interface, ULONG interfaceOptions, ULONG flags,
                         IUnknown** out) override;
    HRESULT OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG flags, ULONG* objectType,
                      IUnknown** out) override;

private:
    MessageStores stores_;
    uint32_t index_;
    std::vector<Property> properties_;
};

class Folder final : public Counted<IMAPIFolder> {
public:
    Folder(MessageStores stores, EntryTarget target);
    HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count, SPropValue** props) override;
    HRESULT OpenProperty(ULONG tag, InterfaceId interface, ULONG interfaceOptions, ULONG flags,
                         IUnknown** out) override;
    HRESULT GetContentsTable(ULONG flags, IMAPITable** table) override;

private:
    MessageStores stores_;
    EntryTarget target_;
};

// A Maildir folder's messages as the paths of their files, kept once for the folder's table
// and its read-ahead, which reads them on its threads: never changed once made.
class FolderMessagePaths final : public PathList {
public:
    FolderMessagePaths(std::string folderDir, MessageList messages)
        : folderDir_(std::move(folderDir)), messages_(std::move(messages)) {}
    std::size_t size() const override { return messages_.size(); }
    bool equals(std::size_t i, const std::string& path) const override;
    void copyTo(std::size_t i, std::string& out) const override;

    const std::string& folderDir() const { return folderDir_; }
    std::string_view name(std::size_t i) const { return messages_[i]; }  // "cur/NAME"

private:
    const std::string folderDir_;
    const MessageList messages_;
};

// A Maildir folder's contents: one row per message, each with its entry id. While it lives, it
// lends its read-ahead for the files of its folder (lendReadAhead). An mbox folder's are
// mbox_contents_table.h.
class ContentsTable final : public Counted<IMAPITable> {
public:
    // Reads the messages ahead, in table order, from folderDir; lends the listing's watch.
    ContentsTable(const EntryTarget& folder, MessageList messages, std::string folderDir,
                  std::shared_ptr<MaildirWatch> watch);
    HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) override;
    HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) override;

private:
    ~ContentsTable() override;

    EntryTarget message_;  // the folder's target, naming each message in turn
    const std::shared_ptr<const FolderMessagePaths> messages_;
    const std::string& folderDir_;  // the messages'
    std::vector<ULONG> columns_{PR_ENTRYID};
    std::vector<Property> row_;  // the one property of the row being made
    std::size_t next_ = 0;
    std::shared_ptr<MaildirWatch> watch_;  // the one its listing began
    // Last: it reads the messages' files until it is gone. Shared only with the loads that take
    // from it while it is lent, on this thread.
    std::shared_ptr<FileReadAhead> readAhead_;
};

class Message final : public Counted<IMessage> {
public:
    // Reads the message's header; null when its file cannot be opened, or no longer holds it.
    static Message* open(const MessageStores& stores, const EntryTarget& target,
                         const std::shared_ptr<MessageFiles>& files);
    HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count, SPropValue** props) override;
    HRESULT OpenProperty(ULONG tag, InterfaceId interface, ULONG interfaceOptions, ULONG flags,
                         IUnknown** out) override;
    HRESULT GetRecipientTable(ULONG flags, IMAPITable** table) override;

private:
    Message() = default;
    // Its properties from the header of the file loaded.
    static Message* fromHeader(const LoadedFile& file, const EntryTarget& target, uint32_t flags);
    // The Maildir folder, or the mbox file, whose reading may hold the message.
    std::string_view ownFolderDir() const { return std::string_view(path_).substr(0, folderDirSize_); }

    // The session's files while it lives; a message kept after its session reads on its own.
    std::weak_ptr<MessageFiles> files_;
    std::string path_;               // the Maildir message's file, or the mbox file
    std::size_t folderDirSize_ = 0;  // path_ starts with the folder's
    bool isMbox_ = false;
    MboxPosition mbox_;              // where the mbox message was last found
    uint64_t loaded_ = 0;            // the load of the files' buffer that read this message
    std::vector<Property> properties_;
    std::shared_ptr<const PropertyRows> recipients_;
};

}  // namespace platform::mailstore
