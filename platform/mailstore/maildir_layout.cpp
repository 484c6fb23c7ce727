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
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::string_view uniquePart(std::string_view relativePath) {
    const std::string_view name = relativePath.substr(4);  // past "new/" or "cur/"
    return name.substr(0, name.find(':'));
}

}  // namespace

std::vector<std::string> listStoreNames(const std::string& mailDir) {
    std::vector<std::string> names = folderEntryNames(mailDir);
    std::erase_if(names, [&](const std::string& name) { return !isDirectory(mailDir + "/" + name); });
    return names;
}

std::string_view MessageList::operator[](std::size_t i) const { return std::string_view(names_.data() + starts_[i]); }

MessageList listFolderMessages(const std::string& folderDir) {
    MessageList all;
    for (const char* sub : {"new", "cur"}) {
        const DirectoryStream stream(::opendir((folderDir + "/" + sub).c_str()));
        if (stream == nullptr) continue;
        while (const dirent* entry = ::readdir(stream.get())) {
            // Dot files (and "." and "..") are the mail programs' own bookkeeping; a file of
            // unknown type is kept here and refused when opened if it is not a regular file.
            if (entry->d_name[0] == '.' || entry->d_type == DT_DIR) continue;
            if (all.names_.size() > UINT32_MAX - 4096) break;
            all.starts_.push_back(static_cast<uint32_t>(all.names_.size()));
            all.names_ += sub;
            all.names_ += '/';
            all.names_ += entry->d_name;
            all.names_ += '\0';
        }
    }
    // Sorted through views of the unique parts, found once per name.
    std::vector<std::pair<std::string_view, uint32_t>> order;
    order.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) order.emplace_back(uniquePart(all[i]), static_cast<uint32_t>(i));
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : all[a.second] < all[b.second];
    });
    // The names stay where they are; only their starts take the sorted order.
    std::vector<uint32_t> starts;
    starts.reserve(order.size());
    for (const auto& [unique, i] : order) starts.push_back(all.starts_[i]);
    all.starts_ = std::move(starts);
    return all;
}

uint32_t messageFlags(const std::string& relativePath, FolderKind folder) {
    uint32_t flags = 0;
    const std::size_t info = relativePath.rfind(":2,");
    if (relativePath.compare(0, 4, "cur/") == 0 && info != std::string::npos) {
        for (std::size_t i = info + 3; i < relativePath.size(); ++i) {
            if (relativePath[i] == 'S') flags |= MSGFLAG_READ;
            if (relativePath[i] == 'D') flags |= MSGFLAG_UNSENT;
        }
    }
    return flags | folderMessageFlags(folder);
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace platform::mailstore
