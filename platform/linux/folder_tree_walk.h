// A walk of a host folder tree, depth first, at any depth: each folder's entries in an order
// the caller chooses, a folder entered where it stands among them. The walk keeps a stack of
// the folders from the top down to the one being read rather than a call per folder, and
// keeps only the deepest few of them open (and the top), so that a tree thousands of folders
// deep needs neither that many descriptors nor that much stack. A folder is never entered
// inside itself (device and inode), so neither a link nor a mount can make it loop.
#pragma once

#include <cstddef>
#include <string>

namespace platform::linux_host {

struct FolderWalkRules {
    // Links to folders are entered (each folder's files then listed under the link's path);
    // otherwise a link is an entry like a file, and no folder below the top opens through one.
    bool followLinks = false;
    // Names starting with "." are not met.
    bool hiddenLeftOut = false;
    // A folder reached again by another path (links, mounts) is passed over, not only one
    // reached again inside itself.
    bool eachFolderOnce = false;
    // ByName: the byte order of the names. ByPath: the byte order of the paths they give, a
    // folder's name sorting as if it ended with "/" ("a-b/" before "a/" before "a0").
    enum class Order { ByName, ByPath };
    Order order = Order::ByName;
};

// What an entry is, as the walk tells it: from the file system's entry type, and when that is
// a link (followed) or unknown, from a look at what the name leads to.
enum class EntryKind { Folder, File, Other, Missing };

struct WalkEntry {
    const std::string& path;  // relative to the top, "/" between its parts
    const char* name;         // its last part
    int folder;               // the open folder it lies in, for the *at() calls
    EntryKind kind;
    std::size_t folderMark;   // the mark the visitor gave the folder it lies in (the top's: 0)
};

class FolderTreeVisitor {
public:
    virtual ~FolderTreeVisitor() = default;
    // Each entry that is not a folder.
    virtual void entry(const WalkEntry& entry) = 0;
    // A folder about to be entered: false passes it over. `mark` is any number the visitor
    // keeps with it, handed back with its entries.
    virtual bool enter(const WalkEntry& folder, std::size_t& mark) = 0;
    // A folder (path empty: the top) that could not be opened or read, with the error that
    // said so.
    virtual void unreadable(const std::string& path, int error) = 0;
    // A folder passed over as one the walk is inside (insideItself) or has read already.
    virtual void revisited(const std::string& path, bool insideItself) = 0;

protected:
    FolderTreeVisitor() = default;
    FolderTreeVisitor(const FolderTreeVisitor&) = default;
    FolderTreeVisitor& operator=(const FolderTreeVisitor&) = default;
};

// Walks the tree below the folder `top` (a link there is followed, whatever the rules).
void walkFolderTree(const std::string& top, const FolderWalkRules& rules, FolderTreeVisitor& visitor);

}  // namespace platform::linux_host
