// Which folders a folder given for the device's mail makes stores (message_store_mount.h),
// and what it passes over, with the reason a user can act on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/mailstore/message_store_mount.h"

namespace platform::mailstore {

struct PassedOver {
    std::string name;  // relative to the folder looked at; a folder's with "/" after it
    std::string reason;
    std::size_t storesBefore = 0;  // the stores listed before it, in the order of names
};

struct MessageStoreListing {
    std::vector<MessageStoreSource> stores;
    std::vector<PassedOver> passedOver;
};

MessageStoreListing listMessageStores(const std::string& dir);

// Whether the folder is one store: a Maildir, or a folder holding one of the five folders.
bool isOneStore(const std::string& dir);

// Whether the folder is a Thunderbird profile: its prefs.js beside the account folders in
// Mail/ (local folders and POP accounts) and ImapMail/ (IMAP accounts).
bool isThunderbirdProfile(const std::string& dir);

}  // namespace platform::mailstore
