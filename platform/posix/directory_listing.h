// One directory's names, read in one go and sorted by their host bytes: what an enumeration
// delivers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace platform {

// Whether listings leave out the names that start with "."; set by the mount before any
// listing is read, and read by the walk's read-ahead thread as well.
void setHiddenNamesLeftOut(bool leftOut);
bool hiddenNamesLeftOut();

class DirectoryListing {
public:
    // Reads every name of the directory open as fd (left open) at hostDir, through buffer.
    // False, with no names, when it cannot be read.
    bool read(int fd, std::string hostDir, std::vector<char>& buffer);

    // Records that the directory at hostDir could not be opened.
    void markUnreadable(std::string hostDir);

    bool readable() const { return readable_; }
    const std::string& hostDir() const { return hostDir_; }

    // The next entry, in byte order of the host names; false after the last. Names that no
    // device name can hold are passed over.
    bool deliver(FindEntry& out);

    bool hasSubdirectories() const;

    // The bytes its names take.
    std::size_t footprint() const { return hostNames_.size() + entries_.size() * sizeof(Entry); }

    // Calls visit(name, length) with the host name of every subdirectory, in order.
    template <typename Visit>
    void forEachSubdirectory(Visit visit) const {
        for (const Entry& e : entries_) {
            if (e.isDirectory) visit(hostNames_.data() + e.hostOffset, e.hostLength);
        }
    }

private:
    void add(int fd, const char* name, unsigned char type);

    struct Entry {
        uint32_t hostOffset;
        uint32_t hostLength;
        bool isDirectory;
    };
    std::string hostDir_;
    bool readable_ = false;
    std::vector<char> hostNames_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

}  // namespace platform
