#include "platform/pimstore/folder_files.h"

#include "platform/linux/ascii_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/linux/folder_tree_walk.h"
#include "platform/linux/regular_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

namespace {

using linux_host::UniqueFd;

int64_t nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

// The walk of a store folder: its files with one of the suffixes, each real folder (device and
// inode) read once, hidden entries left out, links followed. Subfolders are entered in the
// byte order of the paths they give: when links give a folder several paths, the one that
// sorts first is the path its files are listed under, whatever order the file system keeps.
class StoreFolderVisitor final : public linux_host::FolderTreeVisitor {
public:
    StoreFolderVisitor(const std::string& root, const std::vector<std::string>& suffixes,
                       std::vector<PassedOver>* passedOver)
        : root_(root), suffixes_(suffixes), passedOver_(passedOver) {}

    static constexpr linux_host::FolderWalkRules kRules{.followLinks = true,
                                                        .hiddenLeftOut = true,
                                                        .eachFolderOnce = true,
                                                        .order = linux_host::FolderWalkRules::Order::ByPath};

    std::vector<FolderFile> files;

    void entry(const linux_host::WalkEntry& entry) override {
        if (!hasSuffix(entry.name, std::strlen(entry.name))) return;
        // A file replaced by something else since the folder was read is no regular file either.
        struct stat info;
        const bool regular = entry.kind == linux_host::EntryKind::File &&
                             fstatat(entry.folder, entry.name, &info, 0) == 0 && S_ISREG(info.st_mode);
        if (!regular) {
            passOver(entry.path, PassOverReason::NotRegularFile);
            return;
        }
        // Only asked when reported: the store finds out when it opens the file.
        if (passedOver_ != nullptr && faccessat(entry.folder, entry.name, R_OK, 0) != 0)
            passOver(entry.path, PassOverReason::UnreadableFile);
        files.push_back(FolderFile{entry.path, signatureOf(info)});
    }

    bool enter(const linux_host::WalkEntry&, std::size_t&) override { return true; }

    // A folder that could not be opened or read: passed over, and told to the host. The store
    // folder itself when it is not there is an empty one, not a fault.
    void unreadable(const std::string& path, int error) override {
        if (path.empty() && error == ENOENT) return;
        linux_host::tellUnreadableFolder(path.empty() ? root_ : root_ + "/" + path, error);
        passOver(path, PassOverReason::UnreadableFolder);
    }

    void revisited(const std::string& path, bool insideItself) override {
        passOver(path, insideItself ? PassOverReason::LinkCycle : PassOverReason::AlreadyRead);
    }

private:
    bool hasSuffix(const char* name, std::size_t length) const {
        for (const std::string& suffix : suffixes_) {
            if (length > suffix.size() &&
                linux_host::equalsIgnoringCase(std::string_view(name + length - suffix.size(), suffix.size()), suffix))
                return true;
        }
        return false;
    }

    void passOver(std::string name, PassOverReason reason) {
        if (passedOver_ != nullptr) passedOver_->push_back(PassedOver{std::move(name), reason});
    }

    const std::string& root_;
    const std::vector<std::string>& suffixes_;
    std::vector<PassedOver>* passedOver_;
};

}  // namespace

FileSignature signatureOf(const struct stat& info) {
    return FileSignature{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::string& suffix,
                                        std::vector<PassedOver>* passedOver) {
    return listFolderFiles(folder, std::vector<std::string>{suffix}, passedOver);
}

std::vector<FolderFile> listFolderFiles(const std::string& folder, const std::vector<std::string>& suffixes,
                                        std::vector<PassedOver>* passedOver) {
    StoreFolderVisitor visitor(folder, suffixes, passedOver);
    // Met in the byte order of their whole relative paths, whatever order the file system
    // keeps: a folder's entries come in that order, and everything below a folder between
    // the entries its path sorts between.
    linux_host::walkFolderTree(folder, StoreFolderVisitor::kRules, visitor);
    return std::move(visitor.files);
}

std::optional<FileContent> readWholeFile(const std::string& path, int64_t maxBytes) {
    struct stat info {};
    const UniqueFd descriptor = linux_host::openRegularFile(path, &info);
    if (!descriptor.valid()) return std::nullopt;
    if (info.st_size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    // Read up to the size the file had when opened: a file that grows meanwhile is read as it
    // was, and no further read is spent on finding its end. A file that says it is empty may
    // be one whose file system does not know its size: it is read to its end.
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : static_cast<std::size_t>(maxBytes);
    FileContent content{std::string(), signatureOf(info)};
    std::string& bytes = content.bytes;
    std::size_t got = 0;
    do {
        bytes.resize(std::min(size, std::max<std::size_t>(got * 2, 64 * 1024)));
        got += readUpTo(descriptor.get(), bytes.data() + got, bytes.size() - got);
    } while (got == bytes.size() && got < size);
    bytes.resize(got);
    return content;
}

}  // namespace platform::pimstore
