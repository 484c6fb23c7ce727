// Which of a store's folders are its five: each under the names mail programs give it, as a
// Maildir (a folder with cur/ or new/) or as an mbox file.
#pragma once

#include <array>
#include <string>

#include "platform/mailstore/folder_kind.h"

namespace platform::mailstore {

enum class FolderFormat { Missing, Maildir, Mbox };

struct TakenFolder {
    // Relative to the store, spelt as on the host: "" for the store folder itself, "Sent",
    // "[Gmail]/Sent Mail" or "[Gmail].sbd/Sent Mail" for nested ones. When the folder is
    // missing, the root for the Inbox and the first name of the kind's list for the others.
    std::string subdirectory;
    FolderFormat format = FolderFormat::Missing;
};

// For each kind, in FolderKind order, the first name of that kind's list (see
// store_folders.cpp) that is a Maildir or an mbox file in the store; one listing of each
// folder looked into.
std::array<TakenFolder, kFolderCount> takenFolders(const std::string& storeDir);
// The same, only the names.
std::array<std::string, kFolderCount> folderSubdirectories(const std::string& storeDir);

// The kind of a relative folder name of those lists (in any letter case, nested in Thunderbird's
// NAME.sbd/ folders or not, an mbox file's name with ".mbox" after it or not), false for a
// name that is none of them: only these folders are ever opened.
bool folderKindOf(const std::string& subdirectory, FolderKind& kind);

// The first name of the kind's list that an mbox file can have (no Maildir++ dot folder).
std::string firstMboxName(FolderKind kind);

// Whether the file is an mbox: a regular file that can be read and is empty or starts with a
// From line. A Thunderbird index (NAME.msf) never is.
bool isMboxFile(const std::string& path);

// Whether a file's name is that of Thunderbird's index of a folder (NAME.msf).
bool isThunderbirdIndex(const std::string& name);

}  // namespace platform::mailstore
