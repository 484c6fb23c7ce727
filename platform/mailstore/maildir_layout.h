// Where the stores, folders and messages of the device's mail folder are on the host, and
// what a message file's name says about it. Every listing is in the byte order of names.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/directory_stream.h"
#include "platform/linux/regular_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/mailstore/folder_kind.h"
#include "platform/owners.h"
#include "platform/time.h"

namespace platform::mailstore {

// Whether the path is a folder, links followed.
bool isDirectory(const std::string& path);
// Whether the folder is a Maildir: it holds cur/ or new/.
bool isMaildir(const std::string& folderDir);
// The host path of a folder relative to its store ("" for the store folder itself).
std::string storeFolderPath(const std::string& storeDir, const std::string& subdirectory);

// The names of a folder's entries without "." and "..", in byte order; none when it cannot be read.
std::vector<std::string> folderEntryNames(const std::string& dir);
// The names of the subfolders of a folder (followed when they are links), in byte order.
std::vector<std::string> listStoreNames(const std::string& mailDir);

// MSGFLAG_* bits of a message from its Maildir info flags and its folder.
uint32_t messageFlags(const std::string& relativePath, FolderKind folder);

// A name that can stand as one path component under the mail folder.
bool isPlainName(const std::string& name);

using linux_host::DirectoryStream;

using linux_host::openRegularFile;

}  // namespace platform::mailstore
