/*
 * Answers questions about the mail folders from the file system, and about messages from their
 * names alone, without opening them. The listings share one sorted read of a directory, which
 * listStoreNames then narrows to subfolders. Failures come back as false or as an empty list, so a
 * caller cannot tell an unreadable folder from an absent or empty one.
 */
#include "platform/mailstore/maildir_layout.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/linux/ascii_text.h"
#include "platform/mapi.h"

namespace platform::mailstore {

bool isDirectory(const std::string& path) {
    struct stat info {};
    // A link whose target is gone fails the stat and so counts as no folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isMaildir(const std::string& folderDir) {
    return isDirectory(folderDir + "/cur") || isDirectory(folderDir + "/new");
}

std::string storeFolderPath(const std::string& storeDir, const std::string& subdirectory) {
    return subdirectory.empty() ? storeDir : storeDir + "/" + subdirectory;
}

std::vector<std::string> folderEntryNames(const std::string& dir) {
    std::vector<std::string> names;
    const DirectoryStream stream(::opendir(dir.c_str()));
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // readdir promises no order; sorting gives the same list each time for the same names,
    // capitals before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listStoreNames(const std::string& mailDir) {
    std::vector<std::string> names = folderEntryNames(mailDir);
    std::erase_if(names, [&](const std::string& name) { return !isDirectory(mailDir + "/" + name); });
    return names;
}

uint32_t messageFlags(const std::string& relativePath, FolderKind folder) {
    uint32_t flags = 0;
    // The last marker counts: in "cur/17.a:2,RS" the scan starts after it at R, which sets no bit
    // here, and S then sets MSGFLAG_READ.
    const std::size_t info = relativePath.rfind(":2,");
    if (relativePath.compare(0, 4, "cur/") == 0 && info != std::string::npos) {
        for (std::size_t i = info + 3; i < relativePath.size(); ++i) {
            if (relativePath[i] == 'S') flags |= MSGFLAG_READ;
            if (relativePath[i] == 'D') flags |= MSGFLAG_UNSENT;
        }
    }
    // The folder's bits are added to the name's, so a draft without a D is still unsent.
    return flags | folderMessageFlags(folder);
}

bool isPlainName(const std::string& name) {
    // A slash would lead into another folder, and a zero byte would cut the path short once it is
    // passed as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace platform::mailstore
