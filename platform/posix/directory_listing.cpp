#include "platform/posix/directory_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/name_mapping.h"

namespace platform {

bool Enumeration::load(int fd, std::string hostDir) {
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

bool Enumeration::deliver(FindEntry& out) {
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_++];
        if (hostNameToDevice(names_.data() + e.offset, e.length, out.name, kMaxNameUnits) < 0) continue;
        out.attributes = e.isDirectory ? kAttributeDirectory : 0;
        return true;
    }
    return false;
}

int Enumeration::parentOf(const std::string& hostDir, std::string& name) const {
    if (fd_ < 0 || hostDir.size() <= hostDir_.size() + 1 || hostDir.compare(0, hostDir_.size(), hostDir_) != 0 ||
        hostDir[hostDir_.size()] != '/') {
        return -1;
    }
    name.assign(hostDir, hostDir_.size() + 1);
    return name.find('/') == std::string::npos ? fd_ : -1;
}

void Enumeration::release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void Enumeration::add(const char* name, unsigned char type) {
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

}  // namespace platform
