#include "platform/mailstore/store_check.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::mailstore {

namespace {

// The store's subfolders that look like mail folders (a Maildir++ ".Name", or a folder
// holding cur/ or new/) but are none of the five that are searched.
std::vector<std::string> unsearchedFolders(const std::string& storeDir, const StoreCheck& store) {
    std::vector<std::string> names;
    const DirectoryStream stream(::opendir(storeDir.c_str()));
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "cur" || name == "new" || name == "tmp") continue;
        const std::string path = storeFolderPath(storeDir, name);
        if (!isDirectory(path) || (name.front() != '.' && !isMaildir(path))) continue;
        // A taken folder may lie below this one ("[Gmail]/Sent Mail"): then it is searched in part.
        const bool taken = std::any_of(store.folders.begin(), store.folders.end(), [&](const FolderCheck& folder) {
            return folder.exists && !folder.subdirectory.empty() &&
                   (folder.subdirectory == name || folder.subdirectory.starts_with(name + "/"));
        });
        if (!taken) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<StoreCheck> checkMailFolder(const std::string& mailDir) {
    std::vector<StoreCheck> stores;
    if (mailDir.empty()) return stores;
    for (const std::string& name : listStoreNames(mailDir)) {
        StoreCheck store;
        store.name = name;
        const std::string storeDir = mailDir + "/" + name;
        // The folders the search takes, found as the search finds them.
        std::array<std::string, kFolderCount> taken = folderSubdirectories(storeDir);
        for (std::size_t k = 0; k < kFolderCount; ++k) {
            FolderCheck& folder = store.folders[k];
            folder.subdirectory = std::move(taken[k]);
            const std::string path = storeFolderPath(storeDir, folder.subdirectory);
            folder.exists = isMaildir(path);
            if (!folder.exists) continue;
            store.isMaildir = true;
            const MessageList messages = listFolderMessages(path);
            folder.messages = messages.size();
            for (std::size_t i = 0; i < messages.size(); ++i) {
                const std::string relative(messages[i]);
                if (!openRegularFile(path + "/" + relative).valid()) folder.unreadable.push_back(relative);
            }
        }
        store.notSearched = unsearchedFolders(storeDir, store);
        stores.push_back(std::move(store));
    }
    return stores;
}

}  // namespace platform::mailstore
