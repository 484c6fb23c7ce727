#include "platform/posix/files_check.h"

#include <cerrno>
#include <cstring>

#include "platform/filesystem.h"
#include "platform/linux/folder_tree_walk.h"
#include "platform/posix/name_mapping.h"

namespace platform {

namespace {

using linux_host::WalkEntry;

// The units of a host name's device form.
std::size_t deviceUnits(const char* name) {
    char16_t units[kMaxNameUnits];
    const long length = hostNameToDevice(name, std::strlen(name), units, kMaxNameUnits);
    return length < 0 ? kMaxPathUnits : static_cast<std::size_t>(length);
}

// Counts what the device's walk lists, entry by entry in the byte order of the names as the
// device enumerates them. Each folder's mark is the length of its device path ("\" alone is
// 0: its entries' paths start with the one "\").
class DeviceFilesVisitor final : public linux_host::FolderTreeVisitor {
public:
    explicit DeviceFilesVisitor(FilesCheck& check) : check_(check) {}

    // The walk lists a file whose path and terminator fit a path field.
    void entry(const WalkEntry& entry) override {
        if (devicePathUnits(entry) < kMaxPathUnits) ++check_.files;
        else check_.tooLong.push_back(entry.path);
    }

    // It enters a folder when its path, a "\" and a "*" fit.
    bool enter(const WalkEntry& folder, std::size_t& mark) override {
        mark = devicePathUnits(folder);
        if (mark + 2 >= kMaxPathUnits) {
            check_.tooLong.push_back(folder.path + "/");
            return false;
        }
        ++check_.folders;
        return true;
    }

    // A root that is not there or is no folder is no file system to tell of.
    void unreadable(const std::string& path, int error) override {
        if (path.empty() && (error == ENOENT || error == ENOTDIR)) return;
        check_.unreadableFolders.push_back(
            {path.empty() ? path : path + "/", std::string("cannot be read: ") + std::strerror(error)});
    }

    // Only a mount can put a folder inside itself, links not being entered.
    void revisited(const std::string& path, bool) override {
        check_.unreadableFolders.push_back({path + "/", "a folder inside itself: not walked again"});
    }

private:
    static std::size_t devicePathUnits(const WalkEntry& entry) {
        return entry.folderMark + 1 + deviceUnits(entry.name);
    }

    FilesCheck& check_;
};

}  // namespace

FilesCheck checkDeviceFiles(const std::string& root, HiddenEntries hidden) {
    FilesCheck check;
    if (root.empty()) return check;
    DeviceFilesVisitor visitor(check);
    const linux_host::FolderWalkRules rules{.followLinks = false,
                                            .hiddenLeftOut = hidden == HiddenEntries::LeftOut,
                                            .eachFolderOnce = false,
                                            .order = linux_host::FolderWalkRules::Order::ByName};
    linux_host::walkFolderTree(root, rules, visitor);
    return check;
}

}  // namespace platform
