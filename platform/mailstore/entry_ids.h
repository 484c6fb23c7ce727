// Entry ids of stores, folders and messages: which store (its place among the mounted
// stores), folder and message they name. Decoding accepts only names that stay inside the
// store: one of the five folders' names, a Maildir message's file name in its cur/ or new/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mailstore/store_folders.h"

namespace platform::mailstore {

enum class EntryKind : char { Store = 'S', Folder = 'F', Message = 'M', MboxMessage = 'B' };

// Where a message of an mbox file was listed: its place then, and the fingerprint that
// knows it again wherever it has moved since (mbox_message_facts.h).
struct MboxPosition {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint64_t fingerprint = 0;
};

struct EntryTarget {
    EntryKind kind = EntryKind::Store;
    uint32_t store = 0;   // the store's place among the mounted stores
    std::string folder;   // relative to the store, "" for the Maildir root
    std::string message;  // a Maildir message: "new/NAME" or "cur/NAME"
    MboxPosition mbox;    // an mbox message
};

std::string encodeEntryId(const EntryTarget& target);
bool decodeEntryId(const uint8_t* bytes, std::size_t size, EntryTarget& target);

}  // namespace platform::mailstore
