#include "platform/posix/files_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/filesystem.h"
#include "platform/linux/directory_stream.h"
#include "platform/linux/unique_fd.h"
#include "platform/posix/name_mapping.h"

namespace platform {

namespace {

using linux_host::DirectoryStream;
using linux_host::UniqueFd;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;

struct Entry {
    std::string name;
    bool isFolder;
};

// The folder's entries in the byte order of their names, as the device enumerates them.
bool readEntries(int fd, HiddenEntries hidden, std::vector<Entry>& entries) {
    const DirectoryStream stream(fdopendir(::dup(fd)));
    if (!stream) return false;
    while (const dirent* entry = readdir(stream.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (hidden == HiddenEntries::LeftOut || name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            isFolder = fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back(Entry{name, isFolder});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// The units of a host name's device form.
std::size_t deviceUnits(const std::string& name) {
    char16_t units[kMaxNameUnits];
    const long length = hostNameToDevice(name.data(), name.size(), units, kMaxNameUnits);
    return length < 0 ? kMaxPathUnits : static_cast<std::size_t>(length);
}

// The folder open as fd, at prefix (relative, empty or ending with "/"), whose device path is
// `units` long ("\" alone is 0: its entries' paths start with the one "\").
// The folder at `name` could not be opened or read, as errno says.
void unreadable(std::string name, FilesCheck& check) {
    check.unreadableFolders.push_back({std::move(name), std::string("cannot be read: ") + std::strerror(errno)});
}

void checkFolder(int fd, const std::string& prefix, std::size_t units, HiddenEntries hidden, FilesCheck& check) {
    std::vector<Entry> entries;
    if (!readEntries(fd, hidden, entries)) {
        unreadable(prefix, check);
        return;
    }
    for (const Entry& entry : entries) {
        // The walk lists a file whose path and terminator fit a path field, and enters a
        // folder when its path, a "\" and a "*" do.
        const std::size_t path = units + 1 + deviceUnits(entry.name);
        if (!entry.isFolder) {
            if (path < kMaxPathUnits) ++check.files;
            else check.tooLong.push_back(prefix + entry.name);
            continue;
        }
        if (path + 2 >= kMaxPathUnits) {
            check.tooLong.push_back(prefix + entry.name + "/");
            continue;
        }
        ++check.folders;
        const UniqueFd child(openat(fd, entry.name.c_str(), kFolderFlags));
        if (!child.valid()) {
            unreadable(prefix + entry.name + "/", check);
            continue;
        }
        checkFolder(child.get(), prefix + entry.name + "/", path, hidden, check);
    }
}

}  // namespace

FilesCheck checkDeviceFiles(const std::string& root, HiddenEntries hidden) {
    FilesCheck check;
    if (root.empty()) return check;
    const UniqueFd fd(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (fd.valid()) checkFolder(fd.get(), "", 0, hidden, check);
    else if (errno != ENOENT && errno != ENOTDIR) unreadable("", check);
    return check;
}

}  // namespace platform
