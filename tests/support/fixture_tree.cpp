/*
 * Builds a throwaway folder tree for a test and deletes it again. Each creating method turns its
 * relative path into one below root_, makes the missing folders above it and then creates the
 * entry; a step that fails throws, which ends the test's setup. Paths too long for a single system
 * call are handled through folder descriptors instead, both when writing and when removing.
 * Removal runs in the destructor and ignores errors, since it must not throw.
 */
#include "tests/support/fixture_tree.h"

#include <dirent.h>
#include <fcntl.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("fixture: cannot " + what);
}

void parentsOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
}

// Empties the folder open as fd, whatever the depth below it and the rights on its folders
// (given back first, so that everything can go).
void removeBelow(int fd) {
    // closedir also closes the descriptor it was given, so the stream gets a duplicate and fd
    // stays usable for the calls below.
    DIR* folder = fdopendir(dup(fd));
    if (folder == nullptr) return;
    // The names are collected first, so the folder is not changed while it is being read and its
    // stream is closed before the recursion.
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        // A link to a folder counts as a plain entry here, so the link is removed and its target
        // is left alone.
        const bool isFolder = fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        entries.emplace_back(name, isFolder);
    }
    closedir(folder);
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            fchmodat(fd, name.c_str(), 0755, 0);
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                removeBelow(child);
                close(child);
            }
        }
        // A folder can only be removed once it is empty, hence after the recursion.
        unlinkat(fd, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
    }
}

// Writes a file below root whose path is longer than one call takes, a folder at a time.
void writeDeepFile(const std::string& root, const std::string& relative, const std::string& content) {
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    // For "a/b/c.txt" the loop enters a, then b, and leaves start at 4, where "c.txt" begins. The
    // result of mkdirat is ignored because the folder may exist already; a real failure shows in
    // the openat after it and ends the loop with fd negative.
    for (std::size_t slash; fd >= 0 && (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string name = relative.substr(start, slash - start);
        mkdirat(fd, name.c_str(), 0755);
        const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    require(fd >= 0, "make the folders of a deep file");
    const int out = openat(fd, relative.c_str() + start, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    close(fd);
    require(out >= 0 && write(out, content.data(), content.size()) == static_cast<ssize_t>(content.size()),
            "write a deep file");
    close(out);
}

}  // namespace

// With units 300 and the name "a.txt", 294 bytes are left for folders: 200 and a slash, then 92
// and a slash. That makes 299 with the name, and the leading "\" is the last unit. The cut at 256
// keeps a folder name within 255 bytes. The bytes left must be 0 or at least 2, and units must
// exceed the name's length, or the unsigned subtraction wraps.
std::string pathOfDeviceLength(std::size_t units, const std::string& name) {
    std::string path;
    for (std::size_t left = units - 1 - name.size(); left > 0;) {
        const std::size_t folder = left <= 256 ? left - 1 : 200;
        path += std::string(folder, 'd') + "/";
        left -= folder + 1;
    }
    return path + name;
}

FixtureTree::FixtureTree() {
    std::string pattern = (fs::temp_directory_path() / "quarrix-test-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "make a temporary folder");
    root_ = pattern;
    // mkdtemp gives access to the owner only; this lets a process of another user enter as well.
    chmod(root_.c_str(), 0755);
}

FixtureTree::~FixtureTree() {
    // The library's walkers stop at the path limit; a tree may go deeper.
    const int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        removeBelow(fd);
        close(fd);
    }
    rmdir(root_.c_str());
}

void FixtureTree::file(const std::string& relative, const std::string& content, time_t modified) const {
    const std::string path = hostPath(relative);
    // PATH_MAX counts the closing null, so a path of exactly that size is already too long.
    if (path.size() >= PATH_MAX && modified == 0) return writeDeepFile(root_, relative, content);
    parentsOf(path);
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the data, so the check below also sees late write errors, and no later write
    // can renew the time set afterwards.
    out.close();
    require(static_cast<bool>(out), "write " + path);
    if (modified != 0) {
        utimbuf times{modified, modified};
        require(utime(path.c_str(), &times) == 0, "set the time of " + path);
    }
}

void FixtureTree::folder(const std::string& relative) const { fs::create_directories(hostPath(relative)); }

// The target is stored as given, so a relative one counts from the link's own folder, and it need
// not exist.
void FixtureTree::symlink(const std::string& relative, const std::string& target) const {
    const std::string path = hostPath(relative);
    parentsOf(path);
    require(::symlink(target.c_str(), path.c_str()) == 0, "link " + path);
}

void FixtureTree::fifo(const std::string& relative) const {
    const std::string path = hostPath(relative);
    parentsOf(path);
    require(mkfifo(path.c_str(), 0644) == 0, "make the FIFO " + path);
}

void FixtureTree::socket(const std::string& relative) const {
    const std::string path = hostPath(relative);
    parentsOf(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison is strict to leave room for the closing null, which the zeroed address
    // supplies because copy does not add one.
    require(path.size() < sizeof address.sun_path, "bind a socket at a path this long");
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    require(fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind " + path);
    // The socket's entry stays in the folder after its descriptor is closed.
    close(fd);
}

}  // namespace testing_support
