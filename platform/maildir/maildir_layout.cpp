/*
 * Maps a Maildir store on disk to folders, message lists and flags. folderSubdirectory and
 * folderKindOf translate between folder kinds and directory names, and listFolderMessages gives
 * paths relative to the folder, starting with "new/" or "cur/". messageFlags reads its flags from
 * such a path and the folder kind alone, without opening the file. Directories that cannot be read
 * count as empty, so callers get no error from the listings.
 */
#include "platform/maildir/maildir_layout.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/mapi.h"

namespace platform::maildir {

namespace {

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a directory counts as one. Any failure counts as
    // no directory.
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
        // Copied at once, because the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (accept(entry, name)) names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

std::string_view uniquePart(const std::string& relativePath) {
    // Needs a path of at least four characters, as substr throws on a shorter one. "cur/12.h:2,S"
    // gives "12.h". The view lies in relativePath and must not outlive it.
    const std::string_view name = std::string_view(relativePath).substr(4);  // past "new/" or "cur/"
    return name.substr(0, name.find(':'));
}

// Indexed by the value of FolderKind, so the order here has to follow the enumeration.
constexpr std::array<const char*, kFolderCount> kSubdirectories = {"", ".Outbox", ".Drafts", ".Sent", ".Trash"};

}  // namespace

std::string folderSubdirectory(const std::string& storeDir, FolderKind kind) {
    // ".Trash" wins when both directories exist, and is also the answer when neither does. The
    // disk is asked at each call, so the answer can change once ".Trash" is created.
    if (kind == FolderKind::Deleted && !isDirectory(storeDir + "/.Trash") && isDirectory(storeDir + "/.Deleted Items"))
        return ".Deleted Items";
    return kSubdirectories[static_cast<std::size_t>(kind)];
}

bool folderKindOf(const std::string& subdirectory, FolderKind& kind) {
    // Both names of the deleted folder lead to the same kind, whichever one the store uses. For an
    // unknown name kind is left untouched.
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
    // readdir gives no particular order; sorting keeps the list the same from call to call.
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
    // Sorted through views of the unique parts, so that no comparison copies a name.
    std::vector<std::pair<std::string_view, std::size_t>> order;
    order.reserve(paths.size());
    // Starts only once paths is complete: a push_back that moves the strings could leave these
    // views dangling.
    for (std::size_t i = 0; i < paths.size(); ++i) order.emplace_back(uniquePart(paths[i]), i);
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        // A message that moves from new to cur and gains flags keeps its unique part, and so its
        // place among the others. Equal unique parts are ordered by the whole path, which puts
        // "cur/" before "new/".
        return a.first != b.first ? a.first < b.first : paths[a.second] < paths[b.second];
    });
    std::vector<std::string> sorted;
    sorted.reserve(paths.size());
    // Moving a string can invalidate the view into it, so this has to wait until the sort is done
    // and only the index is used.
    for (const auto& [unique, index] : order) sorted.push_back(std::move(paths[index]));
    return sorted;
}

uint32_t messageFlags(const std::string& relativePath, FolderKind folder) {
    uint32_t flags = 0;
    const std::size_t info = relativePath.rfind(":2,");
    // Flag letters count only under "cur/". In the Sent folder "cur/12.h:2,S" gives MSGFLAG_READ
    // and MSGFLAG_FROMME; letters other than S and D are ignored.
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
    // Accepts only a name that, joined to a directory, means an entry directly inside it. A NUL is
    // refused because c_str() would end the path there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

int openRegularFile(const std::string& path, struct stat* info) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat own {};
    if (info == nullptr) info = &own;
    // The status is taken from the open descriptor, not the path, so it belongs to the very file
    // that will be read. On success the caller has to close fd.
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace platform::maildir
