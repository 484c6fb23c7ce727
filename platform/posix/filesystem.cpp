// The device's file system over a host folder: read only, never entering a symbolic link,
// never blocking on a special file.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/filesystem.h"
#include "platform/posix/device_files.h"
#include "platform/posix/name_mapping.h"

namespace platform {

namespace {

std::string& mountedRoot() {
    static std::string root;
    return root;
}

std::size_t deviceLength(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// A device path is absolute ("\" first), fits a path field, and has no "." or ".." parts,
// so it cannot lead out of the mounted root.
bool hostPathFromDevice(const char16_t* devicePath, std::size_t length, std::string& out) {
    const std::string& root = mountedRoot();
    if (root.empty() || devicePath == nullptr || length == 0 || devicePath[0] != u'\\') return false;
    if (length >= kMaxPathUnits) return false;
    out = root;
    std::size_t start = 1;
    while (start <= length) {
        std::size_t end = start;
        while (end < length && devicePath[end] != u'\\') ++end;
        const std::size_t part = end - start;
        if (part > 0) {
            const bool dots = (part == 1 && devicePath[start] == u'.') ||
                              (part == 2 && devicePath[start] == u'.' && devicePath[start + 1] == u'.');
            if (dots) return false;
            out += '/';
            if (!deviceTextToHost(devicePath + start, part, out)) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

void mountDeviceFiles(const std::string& hostRoot) {
    // Absolute, so that every host path handed on starts with "/" (never taken for an option).
    std::string root = hostRoot;
    if (!root.empty() && root[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd != nullptr) root = std::string(cwd) + "/" + root;
        free(cwd);
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    mountedRoot() = root;
}

std::string hostPathOf(const char16_t* devicePath) {
    std::string host;
    if (devicePath == nullptr || !hostPathFromDevice(devicePath, deviceLength(devicePath), host)) return {};
    return host;
}

// The names of one directory, read in one go and sorted by their bytes. The directory stays
// open while it is enumerated, so that a walk opens each subdirectory relative to its parent
// instead of resolving the whole path again. Objects are pooled: a walk reuses their buffers
// instead of allocating for every directory.
class Enumeration {
public:
    ~Enumeration() { release(); }

    bool load(int fd, std::string hostDir) {
        release();
        fd_ = fd;
        hostDir_ = std::move(hostDir);
        names_.clear();
        entries_.clear();
        next_ = 0;
        if (buffer_.empty()) buffer_.resize(64 * 1024);
        for (;;) {
            const ssize_t got = getdents64(fd_, buffer_.data(), buffer_.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* d = reinterpret_cast<const dirent64*>(buffer_.data() + at);
                at += d->d_reclen;
                add(d->d_name, d->d_type);
            }
        }
        const char* base = names_.data();
        std::sort(entries_.begin(), entries_.end(), [base](const Entry& a, const Entry& b) {
            return std::strcmp(base + a.offset, base + b.offset) < 0;
        });
        return true;
    }

    bool deliver(FindEntry& out) {
        while (next_ < entries_.size()) {
            const Entry& e = entries_[next_++];
            if (hostNameToDevice(names_.data() + e.offset, e.length, out.name, kMaxNameUnits) < 0) continue;
            out.attributes = e.isDirectory ? kAttributeDirectory : 0;
            return true;
        }
        return false;
    }

    // The descriptor of this directory when hostDir is one of its entries, else -1.
    int parentOf(const std::string& hostDir, std::string& name) const {
        if (fd_ < 0 || hostDir.size() <= hostDir_.size() + 1 || hostDir.compare(0, hostDir_.size(), hostDir_) != 0 ||
            hostDir[hostDir_.size()] != '/') {
            return -1;
        }
        name.assign(hostDir, hostDir_.size() + 1);
        return name.find('/') == std::string::npos ? fd_ : -1;
    }

    void release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    void add(const char* name, unsigned char type) {
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return;
        bool isDirectory = type == DT_DIR;
        if (type == DT_UNKNOWN) {
            struct stat info;
            isDirectory = fstatat(fd_, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        const std::size_t length = std::strlen(name);
        entries_.push_back(Entry{static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(length), isDirectory});
        names_.insert(names_.end(), name, name + length + 1);
    }

    struct Entry {
        uint32_t offset;
        uint32_t length;
        bool isDirectory;
    };
    int fd_ = -1;
    std::string hostDir_;
    std::vector<char> buffer_;
    std::vector<char> names_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

namespace {

std::vector<std::unique_ptr<Enumeration>>& enumerationPool() {
    static std::vector<std::unique_ptr<Enumeration>> pool;
    return pool;
}

// The enumerations in progress, outermost first: a depth-first walk opens each directory
// below the one enumerated last.
std::vector<Enumeration*>& activeEnumerations() {
    static std::vector<Enumeration*> active;
    return active;
}

void giveBack(Enumeration* enumeration) {
    enumeration->release();
    auto& active = activeEnumerations();
    std::erase(active, enumeration);
    enumerationPool().emplace_back(enumeration);
}

int openDirectory(const std::string& hostDir) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
    const auto& active = activeEnumerations();
    std::string name;
    if (!active.empty()) {
        const int parent = active.back()->parentOf(hostDir, name);
        // Below the mounted root, a name that turned into a link meanwhile is not followed.
        if (parent >= 0) return openat(parent, name.c_str(), kFlags | O_NOFOLLOW);
    }
    return open(hostDir.c_str(), kFlags);
}

}  // namespace

Enumeration* findFirstFile(const char16_t* pattern, FindEntry& entry) {
    if (pattern == nullptr) return nullptr;
    std::size_t length = deviceLength(pattern);
    // "\dir\*" names the directory "\dir"; "\*" the root.
    if (length > 0 && pattern[length - 1] == u'*') --length;
    if (length > 1 && pattern[length - 1] == u'\\') --length;
    std::string hostDir;
    if (!hostPathFromDevice(pattern, length, hostDir)) return nullptr;
    const int fd = openDirectory(hostDir);
    if (fd < 0) return nullptr;

    auto& pool = enumerationPool();
    Enumeration* enumeration;
    if (pool.empty()) {
        enumeration = new Enumeration;
    } else {
        enumeration = pool.back().release();
        pool.pop_back();
    }
    if (!enumeration->load(fd, std::move(hostDir)) || !enumeration->deliver(entry)) {
        giveBack(enumeration);
        return nullptr;
    }
    activeEnumerations().push_back(enumeration);
    return enumeration;
}

bool findNextFile(Enumeration* enumeration, FindEntry& entry) {
    return enumeration != nullptr && enumeration->deliver(entry);
}

void findClose(Enumeration* enumeration) {
    if (enumeration != nullptr) giveBack(enumeration);
}

// An open file with what fstat said of it when it was opened: its size and time are read
// from there (the same answer, one system call fewer each), and a position still at the start
// needs no seek.
class OpenFile {
public:
    OpenFile(int fd, const struct stat& info) : fd(fd), info(info) {}
    ~OpenFile() { close(fd); }
    const int fd;
    const struct stat info;
    bool atStart = true;
};

OpenFile* openFileForReading(const char16_t* path) {
    const std::string host = hostPathOf(path);
    if (host.empty()) return nullptr;
    // Look before opening, so that no FIFO, socket or device is ever opened; then check the
    // opened file again in case the name changed meanwhile.
    struct stat info;
    if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = open(host.c_str(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = open(host.c_str(), flags);
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    return new OpenFile(fd, info);
}

int64_t fileSize(OpenFile* file) {
    if (file == nullptr) return -1;
    return static_cast<int64_t>(file->info.st_size);
}

bool fileLastWriteTime(OpenFile* file, FILETIME& utc) {
    if (file == nullptr) return false;
    constexpr int64_t kUnixEpochSeconds = 11'644'473'600;
    const int64_t seconds = static_cast<int64_t>(file->info.st_mtim.tv_sec) + kUnixEpochSeconds;
    if (seconds < 0) return false;
    utc.ticks = static_cast<uint64_t>(seconds) * 10'000'000 + static_cast<uint64_t>(file->info.st_mtim.tv_nsec) / 100;
    return true;
}

bool setFilePosition(OpenFile* file, int64_t offset) {
    if (file == nullptr) return false;
    if (offset == 0 && file->atStart) return true;
    const bool moved = lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
    file->atStart = moved && offset == 0;
    return moved;
}

int64_t readFile(OpenFile* file, void* buffer, std::size_t size) {
    if (file == nullptr) return -1;
    for (;;) {
        const ssize_t n = read(file->fd, buffer, size);
        if (n > 0) file->atStart = false;
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

void closeFile(OpenFile* file) { delete file; }

}  // namespace platform
