// What a look at the device's mail finds before any search: each store with its kind, the
// host folder taken as each of its five folders with its message count, and every entry it
// passes over, with the reason a user can act on.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/mailstore/message_store_sources.h"
#include "platform/mailstore/store_folders.h"

namespace platform::mailstore {

struct FolderCheck {
    // Relative to the store; "" for the store folder itself. A missing folder's first name,
    // as a store of its kind would have it.
    std::string subdirectory;
    FolderFormat format = FolderFormat::Missing;
    std::size_t messages = 0;             // a Maildir's files (unreadable ones too), an mbox's messages
    std::size_t expunged = 0;             // an mbox's messages deleted in Thunderbird, not yet compacted away
    std::vector<std::string> unreadable;  // "cur/NAME" of Maildir messages that cannot be opened
    // What of the folder cannot be read, with the reason: a Maildir's "new/" or "cur/", or the
    // mbox file itself ("").
    std::vector<PassedOver> unreadableParts;
};

// An entry of a store that is none of its five folders.
struct StoreEntryCheck {
    std::string name;        // relative to the store; a folder's with "/" after it
    bool mailFolder = false;  // a mail folder (a Maildir, an mbox) that is not searched
    std::string reason;
};

struct StoreCheck {
    MessageStoreSource source;
    // "Maildir", "Maildir++", "one Maildir per folder", "mbox", "Thunderbird", "Thunderbird,
    // kept as Maildir" or "mbox and Maildir".
    std::string kind;
    std::array<FolderCheck, kFolderCount> folders;  // in FolderKind order
    std::vector<StoreEntryCheck> entries;           // in the order of their names
};

struct MailCheck {
    std::vector<StoreCheck> stores;
    std::vector<PassedOver> passedOver;  // entries of the mail folder that are no store
};

MailCheck checkMailFolder(const std::string& mailDir);

}  // namespace platform::mailstore
