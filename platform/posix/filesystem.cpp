// The device's file system over a host folder: read only, never entering a symbolic link,
// never blocking on a special file.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>
#include <vector>

#include "platform/filesystem.h"
#include "platform/linux/file_time.h"
#include "platform/linux/long_path.h"
#include "platform/linux/unique_fd.h"
#include "platform/posix/device_files.h"
#include "platform/posix/directory_listing.h"
#include "platform/posix/directory_read_ahead.h"
#include "platform/posix/name_mapping.h"

namespace platform {

using linux_host::UniqueFd;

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
            if (dots || (devicePath[start] == u'.' && hiddenNamesLeftOut())) return false;
            out += '/';
            if (!deviceTextToHost(devicePath + start, part, out)) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

void mountDeviceFiles(const std::string& hostRoot, HiddenEntries hidden) {
    setHiddenNamesLeftOut(hidden == HiddenEntries::LeftOut);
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

// An enumeration delivers one directory's listing. While the directory is enumerated it
// stays open when the walk read it itself, so that subdirectories are opened relative to it
// instead of resolving the whole path again. Objects are pooled: a walk reuses their
// buffers instead of allocating for every directory.
// Handed out by address and pooled, so neither copied nor moved.
class Enumeration {
public:
    Enumeration() = default;
    Enumeration(const Enumeration&) = delete;
    Enumeration& operator=(const Enumeration&) = delete;

    std::unique_ptr<DirectoryListing> listing = std::make_unique<DirectoryListing>();
    UniqueFd fd;  // empty when the listing was read ahead

    // The descriptor of this directory when hostDir is one of its entries, else -1.
    int parentOf(const std::string& hostDir, std::string& name) const {
        const std::string& own = listing->hostDir();
        if (!fd.valid() || hostDir.size() <= own.size() + 1 || hostDir.compare(0, own.size(), own) != 0 ||
            hostDir[own.size()] != '/') {
            return -1;
        }
        name.assign(hostDir, own.size() + 1);
        return name.find('/') == std::string::npos ? fd.get() : -1;
    }

    void release() { fd.reset(); }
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

// The reading ahead of the walk in progress: started when its outermost directory has
// subdirectories, stopped when that directory's enumeration ends.
DirectoryReaders& directoryReaders() {
    static DirectoryReaders readers = DirectoryReaders::AsTheDiskNeeds;
    return readers;
}

std::unique_ptr<DirectoryReadAhead>& readAhead() {
    static std::unique_ptr<DirectoryReadAhead> reading;
    return reading;
}

void giveBack(Enumeration* enumeration) {
    if (readAhead()) readAhead()->left(enumeration->listing->hostDir());
    enumeration->release();
    auto& active = activeEnumerations();
    std::erase(active, enumeration);
    enumerationPool().emplace_back(enumeration);
    if (active.empty()) readAhead().reset();
}

Enumeration* takeFromPool() {
    auto& pool = enumerationPool();
    if (pool.empty()) return new Enumeration;
    Enumeration* enumeration = pool.back().release();
    pool.pop_back();
    return enumeration;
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
    return linux_host::openPath(hostDir, hostDir == mountedRoot() ? kFlags : kFlags | O_NOFOLLOW).release();
}

// The walk's, as the enumerations are.
std::size_t takenFromReadAhead = 0;

// Lists the directory: from what was read ahead, or read now.
bool listDirectory(Enumeration& enumeration, const std::string& hostDir) {
    DirectoryReadAhead* reading = readAhead().get();
    if (reading != nullptr && reading->take(hostDir, enumeration.listing)) {
        ++takenFromReadAhead;
        return enumeration.listing->readable();
    }
    static std::vector<char> buffer;
    enumeration.fd.reset(openDirectory(hostDir));
    if (!enumeration.fd.valid() || !enumeration.listing->read(enumeration.fd.get(), hostDir, buffer)) {
        enumeration.listing->markUnreadable(hostDir);
        return false;
    }
    if (reading != nullptr) reading->readByWalk(*enumeration.listing, enumeration.fd.get());
    return true;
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

    auto& active = activeEnumerations();
    if (active.empty()) readAhead().reset();
    Enumeration* enumeration = takeFromPool();
    if (!listDirectory(*enumeration, hostDir) || !enumeration->listing->deliver(entry)) {
        giveBack(enumeration);
        return nullptr;
    }
    if (active.empty() && enumeration->listing->hasSubdirectories()) {
        // A walk may begin here: its subdirectories are shared with a reader.
        readAhead() = std::make_unique<DirectoryReadAhead>(directoryReaders() == DirectoryReaders::AllFromTheStart);
        readAhead()->readByWalk(*enumeration->listing, enumeration->fd.get());
    }
    active.push_back(enumeration);
    return enumeration;
}

std::size_t directoriesTakenFromReadAhead() { return takenFromReadAhead; }

bool findNextFile(Enumeration* enumeration, FindEntry& entry) {
    return enumeration != nullptr && enumeration->listing->deliver(entry);
}

void findClose(Enumeration* enumeration) {
    if (enumeration != nullptr) giveBack(enumeration);
}

// An open file with what fstat said of it when it was opened: its size and time are read
// from there (the same answer, one system call fewer each), and a position still at the start
// needs no seek. Move-only: it owns the descriptor.
class OpenFile {
public:
    OpenFile(UniqueFd descriptor, const struct stat& status) : fd(std::move(descriptor)), info(status) {}
    UniqueFd fd;
    struct stat info;
    bool atStart = true;
};

OpenFile* openFileForReading(const char16_t* path) {
    const std::string host = hostPathOf(path);
    if (host.empty()) return nullptr;
    // The mounted root and the device path may together be longer than one call takes.
    const linux_host::PathInFolder where(host);
    if (!where.resolved()) return nullptr;
    // Look before opening, so that no FIFO, socket or device is ever opened; then check the
    // opened file again in case the name changed meanwhile.
    struct stat info;
    if (fstatat(where.folder(), where.name(), &info, 0) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    UniqueFd fd(openat(where.folder(), where.name(), flags | O_NOATIME));
    if (!fd.valid() && errno == EPERM) fd.reset(openat(where.folder(), where.name(), flags));
    if (!fd.valid()) return nullptr;
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    return new OpenFile(std::move(fd), info);
}

int64_t fileSize(OpenFile* file) {
    if (file == nullptr) return -1;
    return static_cast<int64_t>(file->info.st_size);
}

bool fileLastWriteTime(OpenFile* file, FILETIME& utc) {
    if (file == nullptr) return false;
    return linux_host::fileTimeFromUnix(file->info.st_mtim.tv_sec, file->info.st_mtim.tv_nsec, utc);
}

bool setFilePosition(OpenFile* file, int64_t offset) {
    if (file == nullptr) return false;
    if (offset == 0 && file->atStart) return true;
    const bool moved = lseek(file->fd.get(), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
    file->atStart = moved && offset == 0;
    return moved;
}

int64_t readFile(OpenFile* file, void* buffer, std::size_t size) {
    if (file == nullptr) return -1;
    for (;;) {
        const ssize_t n = read(file->fd.get(), buffer, size);
        if (n > 0) file->atStart = false;
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

void closeFile(OpenFile* file) { delete file; }

void setDirectoryReaders(DirectoryReaders readers) { directoryReaders() = readers; }

}  // namespace platform
