#include "platform/mailstore/passed_over.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/mailstore/maildir_layout.h"
#include "platform/mailstore/store_folders.h"

namespace platform::mailstore {

namespace {

std::string cannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

std::string withoutSuffix(const std::string& name, std::size_t suffix) { return name.substr(0, name.size() - suffix); }

}  // namespace

EntryReason entryReason(const std::string& path, const std::string& name, bool inStore, bool namedAsFolder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {false, cannotRead(errno)};
    if (S_ISDIR(info.st_mode)) {
        if (::access(path.c_str(), R_OK | X_OK) != 0) return {false, cannotRead(errno)};
        if (!inStore) return {false, "no Inbox, Outbox, Drafts, Sent or Deleted Items in it, as a Maildir or an mbox file"};
        if (isMaildir(path)) return {true, "a Maildir, not one of the five folders"};
        if (name.size() > 4 && name.ends_with(".sbd"))
            return {true, "Thunderbird's subfolders of " + withoutSuffix(name, 4) + ", none of the five folders"};
        return {false, "not a mail folder: no cur/ or new/ in it"};
    }
    if (isThunderbirdIndex(name)) return {false, "Thunderbird's index of " + withoutSuffix(name, 4) + ", not mail"};
    if (!S_ISREG(info.st_mode)) return {false, "not a regular file"};
    if (::access(path.c_str(), R_OK) != 0) return {false, cannotRead(errno)};
    if (info.st_size > 0 && isMboxFile(path)) return {true, "an mbox, not one of the five folders"};
    if (namedAsFolder) return {false, "not an mbox: it does not start with a From line"};
    return {false, "not a mail folder"};
}

}  // namespace platform::mailstore
