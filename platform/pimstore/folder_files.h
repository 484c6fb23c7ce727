// The files of one store folder, read straight from the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::pimstore {

// What tells whether a file changed since it was last read.
struct FileSignature {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileSignature&) const = default;
};

struct FolderFile {
    std::string name;
    FileSignature signature;
};

// The regular files (symbolic links followed) whose names end with `suffix`, hidden ones
// left out, sorted by the bytes of their names. Empty when the folder cannot be read.
std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::string& suffix);

// The whole content of a regular file, read without blocking; null when it cannot be
// opened or is larger than maxBytes.
std::optional<std::string> readWholeFile(const std::string& path, int64_t maxBytes);

}  // namespace platform::pimstore
