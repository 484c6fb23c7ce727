#include "platform/linux/folder_tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/linux/directory_stream.h"
#include "platform/linux/unique_fd.h"

namespace platform::linux_host {

namespace {

// Without blocking, and never taking a terminal on: a folder on a file system that hangs is
// not waited for on opening.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The deepest levels kept open, besides the top.
constexpr std::size_t kOpenLevels = 32;

using Identity = std::pair<uint64_t, uint64_t>;  // device and inode

Identity identityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

struct Entry {
    std::string name;
    EntryKind kind;
};

// Byte order of the paths the entries give, a folder's name read as if it ended with "/".
// Names in one folder differ, so one that starts the other is the shorter of the two.
bool beforeAsPath(const Entry& a, const Entry& b) {
    const std::size_t common = std::min(a.name.size(), b.name.size());
    const int compared = a.name.compare(0, common, b.name, 0, common);
    if (compared != 0) return compared < 0;
    if (a.name.size() == b.name.size()) return false;
    if (a.name.size() < b.name.size())
        return a.kind != EntryKind::Folder || '/' < static_cast<unsigned char>(b.name[common]);
    return b.kind == EntryKind::Folder && static_cast<unsigned char>(a.name[common]) < '/';
}

bool beforeByName(const Entry& a, const Entry& b) { return a.name < b.name; }

class TreeWalk {
public:
    TreeWalk(const FolderWalkRules& rules, FolderTreeVisitor& visitor) : rules_(rules), visitor_(visitor) {}

    void run(const std::string& top);

private:
    // One folder of the stack: read whole when it was entered, its entries then met in turn.
    struct Level {
        Identity identity;
        std::string name;        // in the folder above; empty for the top
        std::string prefix;      // the path relative to the top, empty or ending with "/"
        DirectoryStream stream;  // null while let go of
        std::vector<Entry> entries;
        std::size_t next = 0;
        std::size_t mark = 0;
    };

    int openFlags() const { return rules_.followLinks ? kFolderFlags : kFolderFlags | O_NOFOLLOW; }
    EntryKind kindOf(int folder, const char* name, unsigned char type) const;
    // Reads the folder open at descriptor and puts it on the stack; false when it is passed over.
    bool enter(UniqueFd descriptor, std::string name, std::string prefix, std::size_t mark);
    void readEntries(Level& level);
    // The descriptor of the level, opened again if it was let go of; -1 (errno set) when it
    // cannot be.
    int descriptorOf(std::size_t index);
    void leaveDeepest();

    const FolderWalkRules& rules_;
    FolderTreeVisitor& visitor_;
    std::vector<Level> levels_;
    std::size_t openLevels_ = 0;  // levels below the top whose stream is open
    // The folders on the stack, and with eachFolderOnce every folder entered so far.
    std::set<Identity> entered_;
};

void TreeWalk::run(const std::string& top) {
    UniqueFd descriptor(::open(top.c_str(), kFolderFlags));
    if (!descriptor.valid()) {
        visitor_.unreadable("", errno);
        return;
    }
    if (!enter(std::move(descriptor), "", "", 0)) return;
    while (!levels_.empty()) {
        const std::size_t index = levels_.size() - 1;
        if (levels_[index].next == levels_[index].entries.size()) {
            leaveDeepest();
            continue;
        }
        const int folder = descriptorOf(index);
        Level& level = levels_[index];
        if (folder < 0) {
            // Renamed or replaced since the walk went below it: the rest of it is not read.
            const int error = errno;
            level.next = level.entries.size();
            visitor_.unreadable(level.prefix.substr(0, level.prefix.size() - 1), error);
            continue;
        }
        Entry& entry = level.entries[level.next++];
        const std::string path = level.prefix + entry.name;
        const WalkEntry met{path, entry.name.c_str(), folder, entry.kind, level.mark};
        if (entry.kind != EntryKind::Folder) {
            visitor_.entry(met);
            continue;
        }
        std::size_t mark = level.mark;
        if (!visitor_.enter(met, mark)) continue;
        UniqueFd child(::openat(folder, entry.name.c_str(), openFlags()));
        if (!child.valid()) {
            visitor_.unreadable(path, errno);
            continue;
        }
        enter(std::move(child), std::move(entry.name), path + "/", mark);
    }
}

EntryKind TreeWalk::kindOf(int folder, const char* name, unsigned char type) const {
    if (type == DT_DIR) return EntryKind::Folder;
    if (type == DT_REG) return EntryKind::File;
    if (type != DT_UNKNOWN && (type != DT_LNK || !rules_.followLinks)) return EntryKind::Other;
    // Links, and file systems that do not tell: a look at what the name is (or leads to).
    struct stat info;
    if (::fstatat(folder, name, &info, rules_.followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

bool TreeWalk::enter(UniqueFd descriptor, std::string name, std::string prefix, std::size_t mark) {
    const std::string self = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
    struct stat folderInfo;
    if (::fstat(descriptor.get(), &folderInfo) != 0) {
        visitor_.unreadable(self, errno);
        return false;
    }
    const Identity identity = identityOf(folderInfo);
    if (entered_.count(identity) != 0) {
        // A link back into the path above it would be walked for ever; one reached by another
        // path would be read twice (and links that fan out again and again give more paths
        // than any walk could take).
        const bool insideItself = !rules_.eachFolderOnce ||
            std::any_of(levels_.begin(), levels_.end(), [&](const Level& l) { return l.identity == identity; });
        visitor_.revisited(self, insideItself);
        return false;
    }
    DirectoryStream stream(::fdopendir(descriptor.get()));
    if (!stream) {
        visitor_.unreadable(self, errno);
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
    levels_.push_back(Level{identity, std::move(name), std::move(prefix), std::move(stream), {}, 0, mark});
    readEntries(levels_.back());
    return true;
}

void TreeWalk::readEntries(Level& level) {
    DIR* directory = level.stream.get();
    const int folder = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (rules_.hiddenLeftOut || name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        level.entries.push_back(Entry{name, kindOf(folder, name, entry->d_type)});
    }
    std::sort(level.entries.begin(), level.entries.end(),
              rules_.order == FolderWalkRules::Order::ByPath ? beforeAsPath : beforeByName);
}

void TreeWalk::leaveDeepest() {
    Level left = std::move(levels_.back());
    levels_.pop_back();
    if (!rules_.eachFolderOnce) entered_.erase(left.identity);
    if (levels_.empty()) return;
    if (left.stream) --openLevels_;
    Level& above = levels_.back();
    if (above.stream || above.next == above.entries.size() || !left.stream) return;
    // Reached through a name, not a link, the folder left has the one above as its "..".
    UniqueFd parent(::openat(::dirfd(left.stream.get()), "..", kFolderFlags));
    struct stat info;
    if (!parent.valid() || ::fstat(parent.get(), &info) != 0 || identityOf(info) != above.identity) return;
    above.stream.reset(::fdopendir(parent.get()));
    if (above.stream) {
        parent.release();
        ++openLevels_;
    }
}

int TreeWalk::descriptorOf(std::size_t index) {
    if (levels_[index].stream) return ::dirfd(levels_[index].stream.get());
    // From the nearest open level above (the top always is), name by name.
    std::size_t from = index;
    while (!levels_[from].stream) --from;
    UniqueFd reached;
    for (std::size_t i = from + 1; i <= index; ++i) {
        const int in = reached.valid() ? reached.get() : ::dirfd(levels_[from].stream.get());
        reached = UniqueFd(::openat(in, levels_[i].name.c_str(), openFlags()));
        if (!reached.valid()) return -1;
    }
    struct stat info;
    if (::fstat(reached.get(), &info) != 0) return -1;
    // A folder renamed or replaced meanwhile is not the one the walk was reading.
    if (identityOf(info) != levels_[index].identity) {
        errno = ENOENT;
        return -1;
    }
    levels_[index].stream.reset(::fdopendir(reached.get()));
    if (!levels_[index].stream) return -1;
    reached.release();
    ++openLevels_;
    return ::dirfd(levels_[index].stream.get());
}

}  // namespace

void walkFolderTree(const std::string& top, const FolderWalkRules& rules, FolderTreeVisitor& visitor) {
    TreeWalk(rules, visitor).run(top);
}

}  // namespace platform::linux_host
