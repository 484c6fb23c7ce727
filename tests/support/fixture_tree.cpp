#include "tests/support/fixture_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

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

}  // namespace

FixtureTree::FixtureTree() {
    std::string pattern = (fs::temp_directory_path() / "quarrix-test-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "make a temporary folder");
    root_ = pattern;
    chmod(root_.c_str(), 0755);
}

FixtureTree::~FixtureTree() {
    // Give back every permission a test took away, so that the whole tree can go.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(root_, error);
}

void FixtureTree::file(const std::string& relative, const std::string& content, time_t modified) const {
    const std::string path = hostPath(relative);
    parentsOf(path);
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    require(static_cast<bool>(out), "write " + path);
    if (modified != 0) {
        utimbuf times{modified, modified};
        require(utime(path.c_str(), &times) == 0, "set the time of " + path);
    }
}

void FixtureTree::folder(const std::string& relative) const { fs::create_directories(hostPath(relative)); }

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
    require(path.size() < sizeof address.sun_path, "bind a socket at a path this long");
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    require(fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind " + path);
    close(fd);
}

}  // namespace testing_support
