// Why an entry that no store reads is passed over, as --check tells it: in words a user can
// act on (an index of Thunderbird's, an mbox that cannot be read, a file that is no mbox).
#pragma once

#include <string>

namespace platform::mailstore {

struct EntryReason {
    bool mailFolder = false;  // a mail folder (a Maildir, an mbox) that is not searched
    std::string reason;
};

// An entry at path, named name in its folder. In a store, a folder is looked at as one of its
// mail folders; in a folder of stores, as a store. namedAsFolder: the name is one of the five
// folders' (so a file of that name was meant to be an mbox).
EntryReason entryReason(const std::string& path, const std::string& name, bool inStore, bool namedAsFolder);

}  // namespace platform::mailstore
