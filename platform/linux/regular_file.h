// Opening a file of the user's data for reading: only a regular file opens, and nothing a
// special file does (a FIFO, a terminal, a device) can block the reader or become its
// controlling terminal.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/linux/unique_fd.h"

namespace platform::linux_host {

// An empty descriptor when path is not a regular file or cannot be opened. The file's status,
// read to tell its type, goes to *info when given.
inline UniqueFd openRegularFile(const std::string& path, struct stat* info = nullptr) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return {};
    struct stat own {};
    if (info == nullptr) info = &own;
    if (::fstat(fd.get(), info) != 0 || !S_ISREG(info->st_mode)) return {};
    return fd;
}

}  // namespace platform::linux_host
