#include "platform/pimstore/folder_files.h"

#include "platform/linux/ascii_text.h"
#include "platform/linux/directory_stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "platform/linux/unique_fd.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

namespace {

using linux_host::UniqueFd;

int64_t nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

FileSignature signatureOf(const struct stat& info) {
    return FileSignature{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

using linux_host::DirectoryStream;

// Walks a folder tree depth first, collecting the files with the suffix, and enters each real
// folder once. Files are taken in the order the file system gives them (the caller sorts
// what was found), but subfolders in the byte order of their paths: when links give a folder
// several paths, the one that sorts first is the path its files are listed under, whatever
// order the file system keeps.
class FolderWalk {
public:
    FolderWalk(const std::string& root, const std::vector<std::string>& suffixes, std::vector<PassedOver>* passedOver)
        : root_(root), suffixes_(suffixes), passedOver_(passedOver) {}

    // Reads the folder open at `descriptor`; `prefix` is the folder's path relative to the
    // top, empty or ending with "/".
    void walk(UniqueFd descriptor, const std::string& prefix, int depth);

    void passOver(std::string name, PassOverReason reason) {
        if (passedOver_ != nullptr) passedOver_->push_back(PassedOver{std::move(name), reason});
    }

    // A folder (name relative to the top; empty: the top) that could not be opened or read,
    // with the error that said so: passed over, and told to the host.
    void unreadable(const std::string& name, int error) {
        linux_host::tellUnreadableFolder(name.empty() ? root_ : root_ + "/" + name, error);
        passOver(name, PassOverReason::UnreadableFolder);
    }

    std::vector<FolderFile> files;

private:
    // What an entry is once links are followed.
    enum class Kind { Folder, File, Other, Missing };

    bool hasSuffix(const char* name, std::size_t length) const {
        for (const std::string& suffix : suffixes_) {
            if (length > suffix.size() &&
                linux_host::equalsIgnoringCase(std::string_view(name + length - suffix.size(), suffix.size()), suffix))
                return true;
        }
        return false;
    }
    void descend(int parent, const char* name, const std::string& prefix, int depth);

    const std::string& root_;
    const std::vector<std::string>& suffixes_;
    std::vector<PassedOver>* passedOver_;
    using Identity = std::pair<uint64_t, uint64_t>;  // device and inode
    // The folders from the top down to the one being read: a link that leads back into one of
    // them would be walked for ever, and is told as such.
    std::vector<Identity> ancestors_;
    // Every folder entered so far. A folder reached again through another link is passed
    // over: walking it once per path lists its files twice, and a tree of links that fan out
    // again and again has more paths than any walk could take.
    std::set<Identity> entered_;
};

// Subfolders are walked in the byte order of the paths they give: a name sorts as if it ended
// with "/", so "a-b/" (0x2D) comes before "a/" (0x2F), as the files' paths below them do.
bool beforeAsFolder(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    const int compared = a.compare(0, common, b, 0, common);
    if (compared != 0) return compared < 0;
    if (a.size() == b.size()) return false;
    // One name starts the other: the shorter one's "/" meets the longer one's next byte.
    return a.size() < b.size() ? '/' < b[common] : a[common] < '/';
}

void FolderWalk::walk(UniqueFd descriptor, const std::string& prefix, int depth) {
    const std::string self = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
    struct stat folderInfo;
    if (fstat(descriptor.get(), &folderInfo) != 0) {
        passOver(self, PassOverReason::UnreadableFolder);
        return;
    }
    const Identity identity{static_cast<uint64_t>(folderInfo.st_dev), static_cast<uint64_t>(folderInfo.st_ino)};
    if (std::find(ancestors_.begin(), ancestors_.end(), identity) != ancestors_.end()) {
        passOver(self, PassOverReason::LinkCycle);
        return;
    }
    if (entered_.count(identity) != 0) {
        passOver(self, PassOverReason::AlreadyRead);
        return;
    }
    const DirectoryStream directory(fdopendir(descriptor.get()));
    if (!directory) {
        unreadable(self, errno);
        return;
    }
    descriptor.release();  // the directory stream closes it
    ancestors_.push_back(identity);
    entered_.insert(identity);
    const int folder = dirfd(directory.get());
    std::vector<std::string> subfolders;
    while (const dirent* entry = readdir(directory.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;  // hidden, and the folder itself and its parent
        const bool wanted = hasSuffix(name, std::strlen(name));
        // The entry's own type spares a status call for every file that is not wanted;
        // links, and file systems that do not tell, are looked at through the link.
        struct stat info;
        bool haveInfo = false;
        Kind kind = entry->d_type == DT_DIR ? Kind::Folder : entry->d_type == DT_REG ? Kind::File : Kind::Other;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            haveInfo = fstatat(folder, name, &info, 0) == 0;
            kind = !haveInfo                ? Kind::Missing
                   : S_ISDIR(info.st_mode) ? Kind::Folder
                   : S_ISREG(info.st_mode) ? Kind::File
                                           : Kind::Other;
        }
        if (kind == Kind::Folder) {
            subfolders.emplace_back(name);
            continue;
        }
        if (!wanted) continue;
        // A file replaced by something else since the folder was read is no regular file either.
        if (kind == Kind::File && !haveInfo) kind = fstatat(folder, name, &info, 0) != 0 ? Kind::Missing
                                                    : S_ISREG(info.st_mode)            ? Kind::File
                                                                                       : Kind::Other;
        if (kind != Kind::File) {
            passOver(prefix + name, PassOverReason::NotRegularFile);
            continue;
        }
        // Only asked when reported: the store finds out when it opens the file.
        if (passedOver_ != nullptr && faccessat(folder, name, R_OK, 0) != 0)
            passOver(prefix + name, PassOverReason::UnreadableFile);
        files.push_back(FolderFile{prefix + name, signatureOf(info)});
    }
    std::sort(subfolders.begin(), subfolders.end(), beforeAsFolder);
    for (const std::string& subfolder : subfolders) descend(folder, subfolder.c_str(), prefix, depth);
    ancestors_.pop_back();
}

void FolderWalk::descend(int parent, const char* name, const std::string& prefix, int depth) {
    if (depth >= kMaxFolderDepth) {
        passOver(prefix + name, PassOverReason::TooDeep);
        return;
    }
    // Without blocking: a folder on a file system that hangs is not waited for on opening.
    UniqueFd descriptor(openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.valid()) {
        unreadable(prefix + name, errno);
        return;
    }
    walk(std::move(descriptor), prefix + name + "/", depth + 1);
}

}  // namespace

std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::string& suffix,
                                        std::vector<PassedOver>* passedOver) {
    return listFolderFiles(folder, std::vector<std::string>{suffix}, passedOver);
}

std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::vector<std::string>& suffixes,
                                        std::vector<PassedOver>* passedOver) {
    FolderWalk walk(folder, suffixes, passedOver);
    UniqueFd descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.valid()) {
        // A folder that is not there is an empty one, not a fault.
        if (errno != ENOENT) walk.unreadable("", errno);
        return {};
    }
    walk.walk(std::move(descriptor), "", 0);
    // Byte order of the whole relative path, whatever order the file system gave.
    std::sort(walk.files.begin(), walk.files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return std::move(walk.files);
}

std::optional<std::string> readWholeFile(const std::string& path, int64_t maxBytes) {
    const UniqueFd descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.valid()) return std::nullopt;
    struct stat info;
    if (fstat(descriptor.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;
    // Read up to the size the file had when opened: a file that grows meanwhile is read as it
    // was, and no further read is spent on finding its end. A file that says it is empty may
    // be one whose file system does not know its size: it is read to its end.
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : static_cast<std::size_t>(maxBytes);
    std::string content;
    std::size_t got = 0;
    do {
        content.resize(std::min(size, std::max<std::size_t>(got * 2, 64 * 1024)));
        got += readUpTo(descriptor.get(), content.data() + got, content.size() - got);
    } while (got == content.size() && got < size);
    content.resize(got);
    return content;
}

}  // namespace platform::pimstore
