#include "platform/pimstore/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::pimstore {

namespace {

int64_t nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

FileSignature signatureOf(const struct stat& info) {
    return FileSignature{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace

std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::string& suffix) {
    std::vector<FolderFile> files;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return files;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.' || name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        struct stat info;
        // Relative to the open folder: the folder's path is not looked up again for every file.
        if (fstatat(dirfd(directory), name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        files.push_back(FolderFile{name, signatureOf(info)});
    }
    closedir(directory);
    std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return files;
}

std::optional<std::string> readWholeFile(const std::string& path, int64_t maxBytes) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes) {
        close(descriptor);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        // A file that grows while it is read stops at the limit.
        if (static_cast<int64_t>(content.size()) + count > maxBytes) break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    return content;
}

}  // namespace platform::pimstore
