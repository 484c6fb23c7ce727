// Opening a file of the user's data for reading: only a regular file opens, and nothing a
// special file does (a FIFO, a terminal, a device) can block the reader or become its
// controlling terminal.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/linux/long_path.h"
#include "platform/linux/unique_fd.h"

namespace platform::linux_host {

// The descriptor when it is open on a regular file, else an empty one (errno says why); the
// file's status, read to tell its type, goes to *info when given.
inline UniqueFd keepIfRegular(UniqueFd fd, struct stat* info) {
    if (!fd.valid()) return {};
    struct stat own {};
    if (info == nullptr) info = &own;
    if (::fstat(fd.get(), info) != 0) return {};
    if (!S_ISREG(info->st_mode)) {
        errno = EINVAL;
        return {};
    }
    return fd;
}

// An empty descriptor when path (of any length) is not a regular file or cannot be opened;
// errno then says why. The file's status, read to tell its type, goes to *info when given.
inline UniqueFd openRegularFile(const std::string& path, struct stat* info = nullptr) {
    return keepIfRegular(openPath(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY), info);
}

// The same for a name (shorter than PATH_MAX) in the folder open at folder: a path the
// system need not look up from the root again for every file of the folder.
inline UniqueFd openRegularFileAt(int folder, const char* name, struct stat* info = nullptr) {
    return keepIfRegular(UniqueFd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)), info);
}

}  // namespace platform::linux_host
