// One directory's names, read in one go and sorted by their bytes: what an enumeration
// delivers. The directory can stay open while it is enumerated, so that a walk opens each
// subdirectory relative to its parent instead of resolving the whole path again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace platform {

class Enumeration {
public:
    ~Enumeration() { release(); }

    // Reads every name of the directory open as fd (kept open until release) at hostDir.
    bool load(int fd, std::string hostDir);

    // The next entry, in byte order of the host names; false after the last.
    bool deliver(FindEntry& out);

    // The descriptor of this directory when hostDir is one of its entries, else -1.
    int parentOf(const std::string& hostDir, std::string& name) const;

    // Calls visit with the host path of every subdirectory, in order.
    template <typename Visit>
    void forEachSubdirectory(Visit visit) const {
        std::string path;
        for (const Entry& e : entries_) {
            if (!e.isDirectory) continue;
            path.assign(hostDir_).append(1, '/').append(names_.data() + e.offset, e.length);
            visit(path);
        }
    }

    const std::string& hostDir() const { return hostDir_; }

    // Closes the directory; the names stay.
    void release();

private:
    void add(const char* name, unsigned char type);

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

}  // namespace platform
