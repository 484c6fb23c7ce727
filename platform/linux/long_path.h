// Paths of any length. One system call takes a path shorter than PATH_MAX bytes, yet a folder
// tree may go deeper than that: a longer path is resolved a stretch at a time, each stretch
// looked up in the folder the one before it reached (links followed, as one call would follow
// them), and its last part is then looked up in the folder it lies in.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/linux/unique_fd.h"

namespace platform::linux_host {

// A path as a folder and a name in it, for the *at() calls: the working folder and the path
// itself when it is short enough for one call. Move-only: it may own the folder's descriptor.
class PathInFolder {
public:
    explicit PathInFolder(const std::string& path) : rest_(path) {
        while (rest_.size() >= PATH_MAX) {
            // The longest stretch of whole names that one call takes.
            const std::size_t cut = rest_.rfind('/', PATH_MAX - 2);
            if (cut == std::string::npos) {
                errno = ENAMETOOLONG;
                resolved_ = false;
                return;
            }
            const std::string stretch = cut == 0 ? std::string("/") : rest_.substr(0, cut);
            UniqueFd next(::openat(folder(), stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!next.valid()) {
                resolved_ = false;
                return;
            }
            held_ = std::move(next);
            // What follows is relative to the folder reached, also after a doubled "/".
            const std::size_t start = rest_.find_first_not_of('/', cut);
            rest_.erase(0, start == std::string::npos ? rest_.size() : start);
        }
    }
    PathInFolder(PathInFolder&&) noexcept = default;
    PathInFolder& operator=(PathInFolder&&) noexcept = default;

    // False when a folder on the way could not be opened (errno says why).
    bool resolved() const { return resolved_; }
    int folder() const { return held_.valid() ? held_.get() : AT_FDCWD; }
    const char* name() const { return rest_.empty() ? "." : rest_.c_str(); }

private:
    UniqueFd held_;
    std::string rest_;
    bool resolved_ = true;
};

// open() for a path of any length.
inline UniqueFd openPath(const std::string& path, int flags) {
    const PathInFolder where(path);
    if (!where.resolved()) return {};
    return UniqueFd(::openat(where.folder(), where.name(), flags));
}

}  // namespace platform::linux_host
