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

#include "platform/linux/regular_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

namespace {

using linux_host::UniqueFd;

int64_t nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

using linux_host::DirectoryStream;

using Identity = std::pair<uint64_t, uint64_t>;  // device and inode

Identity identityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// The files' places sorted by the byte order of their names. The names of a folder's files
// mostly begin alike: each is first known by the eight bytes after what they all begin with
// (a missing byte as 0, before every byte a name holds), and only names alike there are
// compared whole.
std::vector<uint32_t> byteOrder(const std::vector<FolderFile>& files) {
    std::size_t shared = files.empty() ? 0 : files.front().name.size();
    for (const FolderFile& file : files) {
        const std::size_t most = std::min(shared, file.name.size());
        shared = std::mismatch(file.name.begin(), file.name.begin() + static_cast<std::ptrdiff_t>(most),
                               files.front().name.begin())
                     .first -
                 file.name.begin();
    }
    struct Keyed {
        uint64_t key;
        uint32_t place;
    };
    std::vector<Keyed> keyed(files.size());
    for (uint32_t place = 0; place < files.size(); ++place) {
        const std::string& name = files[place].name;
        uint64_t key = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            const std::size_t at = shared + i;
            key = key << 8 | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0u);
        }
        keyed[place] = Keyed{key, place};
    }
    std::sort(keyed.begin(), keyed.end(), [&files](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return files[a.place].name < files[b.place].name;
    });
    std::vector<uint32_t> order(files.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].place;
    return order;
}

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

// Walks a folder tree depth first, at any depth, collecting the files with the suffix, and
// enters each real folder (device and inode) once, so that links can neither loop nor fan a
// walk out. Files are taken in the order the file system gives them (the caller sorts what
// was found), but subfolders in the byte order of their paths: when links give a folder
// several paths, the one that sorts first is the path its files are listed under, whatever
// order the file system keeps.
//
// The walk keeps a stack of the folders from the top down to the one being read, not a call
// per folder, and keeps only the deepest few of them open (and the top): a tree thousands of
// folders deep needs neither that many descriptors nor that much stack. A folder let go of is
// opened again when its next subfolder is due, through ".." from the subfolder just left when
// that is the folder itself, else by its names from the nearest folder still open.
class FolderWalk {
public:
    FolderWalk(const std::string& root, const std::vector<std::string>& suffixes, std::vector<PassedOver>* passedOver,
               Signatures signatures)
        : root_(root), suffixes_(suffixes), passedOver_(passedOver),
          lookAtFiles_(passedOver != nullptr || signatures == Signatures::Taken) {}

    // Reads the tree below the folder open at `top`.
    void walk(UniqueFd top);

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

    // One folder of the stack: read when it was entered, its subfolders then walked in turn.
    struct Level {
        Identity identity;
        std::string name;    // in the folder above; empty for the top
        std::string prefix;  // the path relative to the top, empty or ending with "/"
        DirectoryStream stream;  // null while let go of
        std::vector<std::string> subfolders;
        std::size_t next = 0;
    };

    // The deepest levels kept open, besides the top.
    static constexpr std::size_t kOpenLevels = 32;

    bool hasSuffix(const char* name, std::size_t length) const {
        for (const std::string& suffix : suffixes_) {
            if (length > suffix.size() &&
                linux_host::equalsIgnoringCase(std::string_view(name + length - suffix.size(), suffix.size()), suffix))
                return true;
        }
        return false;
    }
    // Reads the folder open at descriptor and puts it on the stack; false when it is passed over.
    bool enter(UniqueFd descriptor, std::string name, std::string prefix);
    void readEntries(Level& level);
    // The descriptor of the level, opened again if it was let go of; -1 when it cannot be.
    int descriptorOf(std::size_t index);
    void leaveDeepest();

    const std::string& root_;
    const std::vector<std::string>& suffixes_;
    std::vector<PassedOver>* passedOver_;
    const bool lookAtFiles_;  // a regular file's status is asked for, not taken from its entry
    std::vector<Level> levels_;
    std::size_t openLevels_ = 0;  // levels below the top whose stream is open
    // Every folder entered so far. One reached again through a link is passed over: a link
    // back into the path above it would be walked for ever, and one reached by another path
    // would list its files twice (and a tree of links that fan out again and again has more
    // paths than any walk could take).
    std::set<Identity> entered_;
};

void FolderWalk::walk(UniqueFd top) {
    if (!enter(std::move(top), "", "")) return;
    while (!levels_.empty()) {
        const std::size_t index = levels_.size() - 1;
        if (levels_[index].next == levels_[index].subfolders.size()) {
            leaveDeepest();
            continue;
        }
        const std::string name = levels_[index].subfolders[levels_[index].next++];
        const std::string prefix = levels_[index].prefix;
        const int parent = descriptorOf(index);
        // Without blocking: a folder on a file system that hangs is not waited for on opening.
        UniqueFd descriptor(parent < 0 ? -1 : openat(parent, name.c_str(), kFolderOpenFlags));
        if (!descriptor.valid()) {
            unreadable(prefix + name, parent < 0 ? EIO : errno);
            continue;
        }
        enter(std::move(descriptor), name, prefix + name + "/");
    }
}

bool FolderWalk::enter(UniqueFd descriptor, std::string name, std::string prefix) {
    const std::string self = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
    struct stat folderInfo;
    if (fstat(descriptor.get(), &folderInfo) != 0) {
        passOver(self, PassOverReason::UnreadableFolder);
        return false;
    }
    const Identity identity = identityOf(folderInfo);
    if (entered_.count(identity) != 0) {
        const bool onPath = std::any_of(levels_.begin(), levels_.end(), [&](const Level& l) { return l.identity == identity; });
        passOver(self, onPath ? PassOverReason::LinkCycle : PassOverReason::AlreadyRead);
        return false;
    }
    DirectoryStream stream(fdopendir(descriptor.get()));
    if (!stream) {
        unreadable(self, errno);
        return false;
    }
    descriptor.release();  // the directory stream closes it
    entered_.insert(identity);
    if (!levels_.empty() && ++openLevels_ > kOpenLevels) {
        // The shallowest open level below the top goes: it is the last one needed again.
        for (std::size_t i = 1; i < levels_.size(); ++i) {
            if (levels_[i].stream) {
                levels_[i].stream.reset();
                --openLevels_;
                break;
            }
        }
    }
    levels_.push_back(Level{identity, std::move(name), std::move(prefix), std::move(stream), {}, 0});
    readEntries(levels_.back());
    return true;
}

void FolderWalk::readEntries(Level& level) {
    DIR* directory = level.stream.get();
    const int folder = dirfd(directory);
    const std::string& prefix = level.prefix;
    while (const dirent* entry = readdir(directory)) {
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
            level.subfolders.emplace_back(name);
            continue;
        }
        if (!wanted) continue;
        // A file replaced by something else since the folder was read is no regular file either.
        // Unlooked at, it is found out when it is opened: only a regular file opens.
        if (kind == Kind::File && !haveInfo && lookAtFiles_)
            kind = fstatat(folder, name, &info, 0) != 0 ? Kind::Missing
                   : S_ISREG(info.st_mode)            ? Kind::File
                                                      : Kind::Other;
        if (kind != Kind::File) {
            passOver(prefix + name, PassOverReason::NotRegularFile);
            continue;
        }
        // Only asked when reported: the store finds out when it opens the file.
        if (passedOver_ != nullptr && faccessat(folder, name, R_OK, 0) != 0)
            passOver(prefix + name, PassOverReason::UnreadableFile);
        files.push_back(FolderFile{prefix + name, haveInfo || lookAtFiles_ ? signatureOf(info) : FileSignature{}});
    }
    std::sort(level.subfolders.begin(), level.subfolders.end(), beforeAsFolder);
}

void FolderWalk::leaveDeepest() {
    Level left = std::move(levels_.back());
    levels_.pop_back();
    if (levels_.empty()) return;
    if (left.stream) --openLevels_;
    Level& above = levels_.back();
    if (above.stream || above.next == above.subfolders.size() || !left.stream) return;
    // Reached through a name, not a link, the folder left has the one above as its "..".
    UniqueFd parent(openat(dirfd(left.stream.get()), "..", kFolderOpenFlags));
    struct stat info;
    if (!parent.valid() || fstat(parent.get(), &info) != 0 || identityOf(info) != above.identity) return;
    above.stream.reset(fdopendir(parent.get()));
    if (above.stream) {
        parent.release();
        ++openLevels_;
    }
}

int FolderWalk::descriptorOf(std::size_t index) {
    if (levels_[index].stream) return dirfd(levels_[index].stream.get());
    // From the nearest open level above (the top always is), name by name.
    std::size_t from = index;
    while (!levels_[from].stream) --from;
    UniqueFd reached;
    for (std::size_t i = from + 1; i <= index; ++i) {
        const int in = reached.valid() ? reached.get() : dirfd(levels_[from].stream.get());
        reached = UniqueFd(openat(in, levels_[i].name.c_str(), kFolderOpenFlags));
        if (!reached.valid()) return -1;
    }
    struct stat info;
    // A folder renamed or replaced meanwhile is not the one the walk was reading.
    if (fstat(reached.get(), &info) != 0 || identityOf(info) != levels_[index].identity) return -1;
    levels_[index].stream.reset(fdopendir(reached.get()));
    if (!levels_[index].stream) return -1;
    reached.release();
    ++openLevels_;
    return dirfd(levels_[index].stream.get());
}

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
                                        std::vector<PassedOver>* passedOver, Signatures signatures) {
    FolderWalk walk(folder, suffixes, passedOver, signatures);
    UniqueFd descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.valid()) {
        // A folder that is not there is an empty one, not a fault.
        if (errno != ENOENT) walk.unreadable("", errno);
        return {};
    }
    walk.walk(std::move(descriptor));
    // Byte order of the whole relative path, whatever order the file system gave.
    const std::vector<uint32_t> order = byteOrder(walk.files);
    std::vector<FolderFile> sorted;
    sorted.reserve(order.size());
    for (const uint32_t place : order) sorted.push_back(std::move(walk.files[place]));
    return sorted;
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
