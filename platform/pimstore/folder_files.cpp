#include "platform/pimstore/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/readahead/file_read_ahead.h"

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
    // Read up to the size the file had when opened: a file that grows meanwhile is read as it
    // was, and no further read is spent on finding its end. A file that says it is empty may
    // be one whose file system does not know its size: it is read to its end.
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : static_cast<std::size_t>(maxBytes);
    std::string content;
    std::size_t got = 0;
    do {
        content.resize(std::min(size, std::max<std::size_t>(got * 2, 64 * 1024)));
        got += readUpTo(descriptor, content.data() + got, content.size() - got);
    } while (got == content.size() && got < size);
    content.resize(got);
    close(descriptor);
    return content;
}

}  // namespace platform::pimstore
