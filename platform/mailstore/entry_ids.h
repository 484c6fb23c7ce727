// Entry ids of stores, folders and messages: which store, folder subdirectory and message
// file they name. Decoding accepts only names that stay inside the mail folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mailstore/maildir_layout.h"

namespace platform::mailstore {

enum class EntryKind : char { Store = 'S', Folder = 'F', Message = 'M' };

struct EntryTarget {
    EntryKind kind = EntryKind::Store;
    std::string store;
    std::string folder;   // subdirectory of the store, "" for the Maildir root
    std::string message;  // "new/NAME" or "cur/NAME"
};

std::string encodeEntryId(const EntryTarget& target);
bool decodeEntryId(const uint8_t* bytes, std::size_t size, EntryTarget& target);

}  // namespace platform::mailstore
