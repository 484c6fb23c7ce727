#include "platform/maildir/maildir_layout.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/mapi.h"

namespace platform::maildir {

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Entry names of a directory without "." and "..", or nothing when it cannot be read.
template <typename Accept>
std::vector<std::string> directoryNames(const std::string& dir, Accept accept) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (accept(entry, name)) names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

std::string uniquePart(const std::string& relativePath) {
    const std::string name = relativePath.substr(4);  // past "new/" or "cur/"
    const std::size_t info = name.find(':');
    return info == std::string::npos ? name : name.substr(0, info);
}

constexpr std::array<const char*, kFolderCount> kSubdirectories = {"", ".Outbox", ".Drafts", ".Sent", ".Trash"};

}  // namespace

std::string folderSubdirectory(const std::string& storeDir, FolderKind kind) {
    if (kind == FolderKind::Deleted && !isDirectory(storeDir + "/.Trash") && isDirectory(storeDir + "/.Deleted Items"))
        return ".Deleted Items";
    return kSubdirectories[static_cast<std::size_t>(kind)];
}

bool folderKindOf(const std::string& subdirectory, FolderKind& kind) {
    if (subdirectory == ".Deleted Items") {
        kind = FolderKind::Deleted;
        return true;
    }
    for (std::size_t i = 0; i < kFolderCount; ++i) {
        if (subdirectory == kSubdirectories[i]) {
            kind = static_cast<FolderKind>(i);
            return true;
        }
    }
    return false;
}

std::vector<std::string> listStoreNames(const std::string& mailDir) {
    auto names = directoryNames(mailDir, [&](const dirent*, const std::string& name) {
        return isDirectory(mailDir + "/" + name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listFolderMessages(const std::string& folderDir) {
    std::vector<std::string> paths;
    for (const char* sub : {"new", "cur"}) {
        const std::string dir = folderDir + "/" + sub;
        // Dot files are the mail programs' own bookkeeping; a file of unknown type is
        // kept here and refused when opened if it is not a regular file.
        auto names = directoryNames(dir, [](const dirent* entry, const std::string& name) {
            return name[0] != '.' && entry->d_type != DT_DIR;
        });
        for (auto& name : names) paths.push_back(std::string(sub) + "/" + name);
    }
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = uniquePart(a), ub = uniquePart(b);
        return ua != ub ? ua < ub : a < b;
    });
    return paths;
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
    if (folder == FolderKind::Drafts || folder == FolderKind::Outbox) flags |= MSGFLAG_UNSENT | MSGFLAG_FROMME;
    if (folder == FolderKind::Sent) flags |= MSGFLAG_FROMME;
    return flags;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

int openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool fileWriteTime(int fd, FILETIME& utc) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const int64_t seconds = static_cast<int64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970;
    if (seconds < 0) return false;
    utc.ticks = static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100u;
    return true;
}

}  // namespace platform::maildir
