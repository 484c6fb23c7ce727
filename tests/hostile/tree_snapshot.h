// What a reader must leave as it found it: every entry of a tree with its kind, permissions,
// owner, size, times and content. The walk opens each folder relative to its parent, so
// trees deeper than the host's path limit are recorded whole.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

struct EntryState {
    unsigned mode = 0;  // kind and permission bits
    unsigned uid = 0;
    unsigned gid = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;  // the inode change time: moves with any write, chmod or rename
    uint64_t inode = 0;
    std::string content;  // a digest of a regular file's bytes, or a link's target

    bool operator==(const EntryState&) const = default;
};

// Keyed by the path below the root, in host bytes.
using TreeSnapshot = std::map<std::string, EntryState>;

// Records the tree; paths in `skip` (relative, with everything below them) are left out.
TreeSnapshot snapshotTree(const std::string& root, const std::set<std::string>& skip = {});

// One line per entry that appeared, vanished or changed.
std::vector<std::string> treeDifferences(const TreeSnapshot& before, const TreeSnapshot& after);

}  // namespace testing_support
