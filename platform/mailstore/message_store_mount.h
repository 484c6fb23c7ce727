// Host side of the device's message stores: which host folders are the device's stores.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A message store: its display name, and the host folder that holds its five folders.
struct MessageStoreSource {
    std::string name;
    std::string folder;
};

// The stores a folder given for the device's mail holds. The folder itself when it is one
// store (it has cur/ or new/, or one of the five folders' names as a Maildir++ dot folder, a
// Maildir or an mbox file), named after the folder; the account folders of a Thunderbird
// profile (Mail/ and ImapMail/), each named after its folder; else each subfolder that is one
// store, or a Thunderbird profile's accounts, by name in byte order. What is passed over, and
// why, --check tells (platform/mailstore/store_check.h). None for "" or a folder that cannot
// be read.
std::vector<MessageStoreSource> messageStoresIn(const std::string& dir);

// These stores, in this order, are the device's; until this is called there is none.
// Sessions opened earlier keep the stores they started with.
void mountMessageStores(std::vector<MessageStoreSource> stores);

// Told, with the host path it was last known by, when a message a search listed is in neither
// new/ nor cur/ of its folder under its unique name when its body is read (deleted since): its
// body is then empty. The host, which owns the error output, says so there; until a handler is
// set nothing is told.
void setMessageGoneHandler(std::function<void(const std::string& hostPath)> handler);

}  // namespace platform
