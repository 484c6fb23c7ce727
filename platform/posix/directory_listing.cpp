/*
 * Reads a directory's names in bulk from an open descriptor, sorts them by host bytes and hands
 * them out one at a time as device entries. Both read and markUnreadable start a listing afresh,
 * so one object can serve many directories; deliver then moves a cursor forward, converting each
 * name only when it is reached.
 */
#include "platform/posix/directory_listing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/name_mapping.h"

namespace platform {

namespace {
std::atomic<bool> hiddenLeftOut{false};
}  // namespace

void setHiddenNamesLeftOut(bool leftOut) { hiddenLeftOut.store(leftOut, std::memory_order_relaxed); }

bool hiddenNamesLeftOut() { return hiddenLeftOut.load(std::memory_order_relaxed); }

bool DirectoryListing::read(int fd, std::string hostDir, std::vector<char>& buffer) {
    hostDir_ = std::move(hostDir);
    readable_ = false;
    hostNames_.clear();
    entries_.clear();
    next_ = 0;
    if (buffer.empty()) buffer.resize(64 * 1024);
    for (;;) {
        // Continues from the descriptor's own position, so fd must not have been read from before.
        const ssize_t got = getdents64(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // An error midway also drops the names already gathered, so a partial listing never
            // passes for a whole one.
            entries_.clear();
            return false;
        }
        if (got == 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += d->d_reclen;
            add(fd, d->d_name, d->d_type);
        }
    }
    // Taken only after the last add, which may move the names in memory.
    const char* base = hostNames_.data();
    std::sort(entries_.begin(), entries_.end(), [base](const Entry& a, const Entry& b) {
        return std::strcmp(base + a.hostOffset, base + b.hostOffset) < 0;
    });
    readable_ = true;
    return true;
}

void DirectoryListing::markUnreadable(std::string hostDir) {
    hostDir_ = std::move(hostDir);
    readable_ = false;
    entries_.clear();
    next_ = 0;
}

bool DirectoryListing::deliver(FindEntry& out) {
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_++];
        if (hostNameToDevice(hostNames_.data() + e.hostOffset, e.hostLength, out.name, kMaxNameUnits) < 0) continue;
        out.attributes = e.isDirectory ? kAttributeDirectory : 0;
        return true;
    }
    return false;
}

bool DirectoryListing::hasSubdirectories() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.isDirectory; });
}

void DirectoryListing::add(int fd, const char* name, unsigned char type) {
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0) || hiddenNamesLeftOut())) return;
    bool isDirectory = type == DT_DIR;
    if (type == DT_UNKNOWN) {
        struct stat info;
        // A symbolic link to a directory counts as a non-directory, as does an entry whose status
        // cannot be read.
        isDirectory = fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    const std::size_t length = std::strlen(name);
    // An offset survives the buffer's growth: after "ab" and its zero byte, the next name starts
    // at 3.
    entries_.push_back(Entry{static_cast<uint32_t>(hostNames_.size()), static_cast<uint32_t>(length), isDirectory});
    hostNames_.insert(hostNames_.end(), name, name + length + 1);
}

}  // namespace platform
