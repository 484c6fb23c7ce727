#include "platform/mailstore/message_store_sources.h"

#include <cstdlib>

#include "platform/linux/regular_file.h"
#include "platform/mailstore/maildir_layout.h"
#include "platform/mailstore/passed_over.h"
#include "platform/mailstore/store_folders.h"

namespace platform::mailstore {

namespace {

// The name a folder given as one store goes by: its last component, as the user would call it
// ("~/Maildir" is "Maildir", "." the current folder's name).
std::string folderName(const std::string& dir) {
    std::string trimmed = dir;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    std::string name = trimmed.substr(trimmed.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") {
        if (char* real = ::realpath(dir.c_str(), nullptr)) {
            const std::string path = real;
            std::free(real);
            name = path.substr(path.rfind('/') + 1);
        }
    }
    return name.empty() ? trimmed : name;
}

void addAccounts(const std::string& profile, const std::string& shownAs, MessageStoreListing& listing);

// An entry of a folder of stores: a store, a Thunderbird profile's accounts (when profiles
// are looked into), or passed over.
void addEntry(const std::string& dir, const std::string& name, const std::string& shownAs, bool intoProfiles,
              MessageStoreListing& listing) {
    const std::string path = dir + "/" + name;
    const bool folder = isDirectory(path);
    if (folder && isOneStore(path)) {
        listing.stores.push_back({name, path});
    } else if (folder && intoProfiles && isThunderbirdProfile(path)) {
        addAccounts(path, shownAs + name + "/", listing);
    } else {
        FolderKind kind;
        listing.passedOver.push_back({shownAs + name + (folder ? "/" : ""),
                                      entryReason(path, name, false, folderKindOf(name, kind)).reason,
                                      listing.stores.size()});
    }
}

// The account folders of a profile, IMAP accounts first (byte order), then the local folders
// and POP accounts.
void addAccounts(const std::string& profile, const std::string& shownAs, MessageStoreListing& listing) {
    for (const char* accounts : {"ImapMail", "Mail"}) {
        const std::string dir = profile + "/" + accounts;
        if (!isDirectory(dir)) continue;
        for (const std::string& name : folderEntryNames(dir))
            addEntry(dir, name, shownAs + accounts + "/", false, listing);
    }
}

}  // namespace

bool isOneStore(const std::string& dir) {
    if (isMaildir(dir)) return true;
    for (const TakenFolder& folder : takenFolders(dir))
        if (folder.format != FolderFormat::Missing) return true;
    return false;
}

bool isThunderbirdProfile(const std::string& dir) {
    return linux_host::openRegularFile(dir + "/prefs.js").valid() &&
           (isDirectory(dir + "/Mail") || isDirectory(dir + "/ImapMail"));
}

MessageStoreListing listMessageStores(const std::string& dir) {
    MessageStoreListing listing;
    if (dir.empty() || !isDirectory(dir)) return listing;
    if (isOneStore(dir)) {
        listing.stores.push_back({folderName(dir), dir});
        return listing;
    }
    if (isThunderbirdProfile(dir)) {
        addAccounts(dir, "", listing);
        return listing;
    }
    for (const std::string& name : folderEntryNames(dir)) addEntry(dir, name, "", true, listing);
    return listing;
}

}  // namespace platform::mailstore

namespace platform {

std::vector<MessageStoreSource> messageStoresIn(const std::string& dir) {
    return mailstore::listMessageStores(dir).stores;
}

}  // namespace platform
