/*
 * Turns a directory tree into a map of entry states and compares two such maps, so a test can tell
 * whether something on disk changed between them. snapshotTree opens the root and hands the
 * descriptor to walk, which fills the map by recursion and asks digestFile for the content of
 * regular files. treeDifferences works on the two maps alone and does not touch the disk. An entry
 * whose state cannot be taken is left out instead of ending the walk, and a root that cannot be
 * opened gives an empty map.
 */
#include "tests/hostile/tree_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace testing_support {

namespace {

// Files up to this size are digested whole; larger ones (the sparse giant) by their first
// and last window, which together with size and times is enough to see a write.
constexpr int64_t kWholeDigestLimit = 64 << 20;
constexpr int64_t kWindow = 1 << 20;

// FNV-1a over 64 bits: xor with the byte, then multiply, wrapping on overflow. The hash so far
// comes in as an argument, so pieces chain: "ab" hashes the same whether passed at once or as "a"
// and then "b".
uint64_t fnv(uint64_t hash, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

uint64_t digestRange(int fd, int64_t from, int64_t length, uint64_t hash) {
    char buffer[1 << 16];
    while (length > 0) {
        const ssize_t n = pread(fd, buffer, static_cast<std::size_t>(std::min<int64_t>(length, sizeof buffer)), from);
        // End of file and a read error both stop here, so a file that shrank after its size was
        // taken is digested as far as it goes.
        if (n <= 0) break;
        hash = fnv(hash, buffer, static_cast<std::size_t>(n));
        from += n;
        length -= n;
    }
    return hash;
}

std::string digestFile(int folder, const char* name, int64_t size) {
    // O_NONBLOCK keeps the open from waiting should a FIFO have taken the name since the stat, and
    // O_NOFOLLOW makes a link fail.
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "unreadable";
    uint64_t hash = 14695981039346656037ull;
    if (size <= kWholeDigestLimit) {
        hash = digestRange(fd, 0, size, hash);
    } else {
        hash = digestRange(fd, 0, kWindow, hash);
        hash = digestRange(fd, size - kWindow, kWindow, hash);
    }
    close(fd);
    return std::to_string(hash);
}

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Takes over the descriptor: closedir releases it, or close when fdopendir fails. A folder stays
// open while its children are walked, so each level of depth costs one descriptor.
void walk(int folder, const std::string& prefix, const std::set<std::string>& skip, TreeSnapshot& out) {
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        if (skip.count(relative) != 0) continue;
        struct stat info{};
        if (fstatat(dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // The access time is not recorded, since digesting the files may itself move it.
        EntryState state;
        state.mode = info.st_mode;
        state.uid = info.st_uid;
        state.gid = info.st_gid;
        state.size = info.st_size;
        state.modifiedNs = nanoseconds(info.st_mtim);
        state.changedNs = nanoseconds(info.st_ctim);
        state.inode = info.st_ino;
        if (S_ISREG(info.st_mode)) {
            state.content = digestFile(dirfd(listing), name.c_str(), info.st_size);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t n = readlinkat(dirfd(listing), name.c_str(), target, sizeof target);
            if (n > 0) state.content.assign(target, static_cast<std::size_t>(n));
        }
        out[relative] = state;
        if (S_ISDIR(info.st_mode)) {
            const int child = openat(dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) walk(child, relative, skip, out);
        }
    }
    closedir(listing);
}

std::string describe(const EntryState& s) {
    std::ostringstream text;
    text << "mode " << std::oct << s.mode << std::dec << " owner " << s.uid << ":" << s.gid << " size " << s.size
         << " mtime " << s.modifiedNs << " ctime " << s.changedNs << " inode " << s.inode << " content " << s.content;
    return text.str();
}

}  // namespace

TreeSnapshot snapshotTree(const std::string& root, const std::set<std::string>& skip) {
    TreeSnapshot snapshot;
    const int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) walk(folder, "", skip, snapshot);
    return snapshot;
}

std::vector<std::string> treeDifferences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> lines;
    for (const auto& [path, state] : before) {
        const auto now = after.find(path);
        if (now == after.end()) lines.push_back("vanished: " + path);
        else if (!(now->second == state)) lines.push_back("changed: " + path + ": " + describe(state) + " -> " + describe(now->second));
    }
    for (const auto& [path, state] : after) {
        if (before.count(path) == 0) lines.push_back("appeared: " + path);
    }
    return lines;
}

}  // namespace testing_support
