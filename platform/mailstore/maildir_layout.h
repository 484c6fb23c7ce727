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
#include "platform/mailstore/maildir_listing.h"
#include "platform/owners.h"
#include "platform/time.h"

namespace platform::mailstore {

// The five folders of a store, in the order the stores hand out their entry ids.
enum class FolderKind { Inbox, Outbox, Drafts, Sent, Deleted };
constexpr std::size_t kFolderCount = 5;

// The folders of a store taken as its five folders, in FolderKind order, with one listing of
// the store; each relative to the store ("" for the store's root, "[Gmail]/Sent Mail" for a
// nested one, spelt as on the host): the first name of that kind's list (see
// maildir_layout.cpp) that is a Maildir there. When none is, the root for the Inbox and the
// list's first name for the others, a folder that holds nothing.
std::array<std::string, kFolderCount> folderSubdirectories(const std::string& storeDir);
// The kind of a relative folder name of those lists (in any letter case), false for a name
// that is none of them: only these folders are ever opened.
bool folderKindOf(const std::string& subdirectory, FolderKind& kind);

// Whether the path is a folder, links followed.
bool isDirectory(const std::string& path);
// Whether the folder is a Maildir: it holds cur/ or new/.
bool isMaildir(const std::string& folderDir);
// The host path of a folder relative to its store ("" for the store folder itself).
std::string storeFolderPath(const std::string& storeDir, const std::string& subdirectory);

// The names of the subfolders of the mail folder (followed when they are links).
std::vector<std::string> listStoreNames(const std::string& mailDir);

// MSGFLAG_* bits of a message from its Maildir info flags and its folder.
uint32_t messageFlags(const std::string& relativePath, FolderKind folder);

// A name that can stand as one path component under the mail folder.
bool isPlainName(const std::string& name);

using linux_host::DirectoryStream;

using linux_host::openRegularFile;

}  // namespace platform::mailstore
