// What a look at a contacts, calendar or tasks folder finds before any search: the files the
// store reads there, and the files and folders it reads nothing from, with the reason.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

struct PassedOverFile {
    std::string name;    // relative to the folder; a folder's ends with "/"
    std::string reason;  // "unreadable", "no vCard in it", ...
};

struct FolderCheck {
    std::size_t files = 0;  // the files the store lists, passed-over ones included
    std::vector<PassedOverFile> passedOver;
};

// Lists the folder as the store does and reads each file once. A folder that does not exist
// holds no file.
FolderCheck checkFolder(const std::string& folder, ItemKind kind);

}  // namespace platform::pimstore
