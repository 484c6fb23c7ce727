// What a look at the device's mail folder finds before any search: each store, the host
// folder taken as each of its five folders with its message count, and what is not read.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/mailstore/maildir_layout.h"

namespace platform::mailstore {

struct FolderCheck {
    std::string subdirectory;  // relative to the store; "" for the store folder itself
    bool exists = false;
    std::size_t messages = 0;               // the files the folder lists, unreadable ones included
    std::vector<std::string> unreadable;    // "cur/NAME" of messages that cannot be opened
};

struct StoreCheck {
    std::string name;
    // False when neither the store folder nor any of the five holds cur/ or new/: nothing in
    // it is read as mail.
    bool isMaildir = false;
    std::array<FolderCheck, kFolderCount> folders;  // in FolderKind order
    std::vector<std::string> notSearched;           // mail folders of the store that are none of the five
};

std::vector<StoreCheck> checkMailFolder(const std::string& mailDir);

}  // namespace platform::mailstore
