// The files of one store folder, read straight from the host.
#pragma once

#include <sys/stat.h>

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

FileSignature signatureOf(const struct stat& info);

struct FolderFile {
    std::string name;  // the path relative to the folder, with "/" between its parts
    FileSignature signature;
};

// Why something under a store folder gives no items. Hidden files and folders, and files
// whose names do not end with the suffix, are left out by design and never reported.
enum class PassOverReason {
    UnreadableFolder,  // a folder (or the folder itself) that exists but cannot be read
    UnreadableFile,    // a file with the suffix that cannot be opened for reading
    NotRegularFile,    // a name with the suffix that is a pipe, socket, device or broken link
    LinkCycle,         // a folder reached again through a link, inside itself
    AlreadyRead,       // a folder reached again through a link, after it was read by another path
};

struct PassedOver {
    std::string name;  // relative to the folder, as in FolderFile; empty for the folder itself
    PassOverReason reason;
};

// Larger files are passed over: no address book or calendar a person keeps comes near it,
// and reading one whole would cost memory out of all proportion.
constexpr int64_t kMaxFileBytes = int64_t{256} << 20;

// Every regular file (symbolic links followed) at any depth below `folder` whose name ends
// with `suffix` in any letter case, sorted by the bytes of its relative path. Hidden files
// and folders (a name starting with ".": a sync tool's state, a repository) are left out.
// Links to folders are followed, and each folder (by device and inode) is read once: through
// the path to it that sorts first in byte order among those the walk takes (a folder on the
// way down to a link is not entered again through it); no depth is too deep. Empty when the folder does not exist or cannot be read. When `passedOver` is given,
// what was found and will give no items is told there, in walk order; the list returned is
// the same with or without it.
std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::string& suffix,
                                        std::vector<PassedOver>* passedOver = nullptr);
// The same for the files whose names end with any of the suffixes. Without signatures, a file
// the folder's entry tells is a regular one is taken as one without asking for its status
// (one call a file saved), and its signature is left empty; with passedOver, every one is
// looked at.
enum class Signatures { Taken, Left };
std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::vector<std::string>& suffixes,
                                        std::vector<PassedOver>* passedOver = nullptr,
                                        Signatures signatures = Signatures::Taken);

// A file's whole content, with the signature of the very file it was read from.
struct FileContent {
    std::string bytes;
    FileSignature signature;
};

// The whole content of a regular file, read without blocking through one descriptor: a file
// replaced under its name meanwhile (a sync tool writes a new one and renames it over) is read
// whole as it was or whole as it is, never part of each. Null when it cannot be opened (errno
// is ENOENT when nothing has the name) or is larger than maxBytes.
std::optional<FileContent> readWholeFile(const std::string& path, int64_t maxBytes);

}  // namespace platform::pimstore
