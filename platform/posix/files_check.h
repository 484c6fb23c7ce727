// What a look at the device's file system finds before any search: the files and folders the
// walks list, the folders that cannot be read, and what lies too deep for a device path.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/posix/device_files.h"

namespace platform {

struct UnreadableFolder {
    std::string name;    // relative host path ending with "/"; empty for the root itself
    std::string reason;  // "cannot be read: Permission denied"
};

struct FilesCheck {
    std::size_t files = 0;    // files a walk of the device lists (links and special files too)
    std::size_t folders = 0;  // folders it enters, the root not counted
    // In walk order, with any folder met again inside itself (a mount of its own), which the
    // check does not walk again.
    std::vector<UnreadableFolder> unreadableFolders;
    // Files whose device path is longer than a path field holds, and folders whose own path
    // leaves no room for anything below it: none of it is listed or opened.
    std::vector<std::string> tooLong;
};

// Walks the host folder as the device's file system does (links are files, never entered),
// at any depth, leaving hidden entries out as the mount does. Empty when it is no folder.
FilesCheck checkDeviceFiles(const std::string& root, HiddenEntries hidden = HiddenEntries::Shown);

}  // namespace platform
