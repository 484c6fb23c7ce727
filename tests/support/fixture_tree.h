// A temporary folder of files that a test builds and that is removed afterwards.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace testing_support {

// A relative host path ending in `name` whose device path ("\" and the path) is `units` long:
// folders of 200 bytes, the last one as long as the rest asks.
std::string pathOfDeviceLength(std::size_t units, const std::string& name);

class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    const std::string& root() const { return root_; }
    std::string hostPath(const std::string& relative) const { return root_ + "/" + relative; }

    // Writes a file (and the folders above it) with the content and, when given, the
    // last-write time in seconds since 1970 (UTC). Without a time, the path may be longer
    // than one call takes.
    void file(const std::string& relative, const std::string& content = "", time_t modified = 0) const;
    void folder(const std::string& relative) const;
    void symlink(const std::string& relative, const std::string& target) const;
    void fifo(const std::string& relative) const;
    void socket(const std::string& relative) const;

private:
    std::string root_;
};

}  // namespace testing_support
