#include "platform/mailstore/store_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/linux/regular_file.h"
#include "platform/mailstore/maildir_layout.h"
#include "platform/mailstore/mbox_reader.h"

namespace platform::mailstore {

namespace {

std::string cannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

void countMaildir(const std::string& path, FolderCheck& folder) {
    const MessageList messages = listFolderMessages(path);
    folder.messages = messages.size();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string relative(messages[i]);
        if (!linux_host::openRegularFile(path + "/" + relative).valid()) folder.unreadable.push_back(relative);
    }
}

// Counted as the search reads it: split at its From lines, expunged messages apart.
void countMbox(const std::string& path, FolderCheck& folder) {
    struct stat info {};
    const linux_host::UniqueFd fd = linux_host::openRegularFile(path, &info);
    if (!fd.valid()) {
        folder.unreadableReason = cannotRead(errno);
        return;
    }
    MboxReader reader(fd.get(), 0, static_cast<uint64_t>(info.st_size), kMboxFactsSpan,
                      std::make_shared<MboxBlockPool>(SIZE_MAX));
    for (MboxMessage message; reader.next(message);) ++(message.facts.expunged ? folder.expunged : folder.messages);
}

// Why an entry of a store that is none of its five folders is not searched.
StoreEntryCheck entryCheck(const std::string& storeDir, const std::string& relative) {
    const std::string path = storeDir + "/" + relative;
    const std::string name = relative.substr(relative.rfind('/') + 1);
    FolderKind kind;
    if (isDirectory(path)) {
        const std::string shown = relative + "/";
        if (::access(path.c_str(), R_OK | X_OK) != 0) return {shown, false, cannotRead(errno)};
        if (isMaildir(path)) return {shown, true, "a Maildir, not one of the five folders"};
        if (name.size() > 4 && name.ends_with(".sbd"))
            return {shown, true, "Thunderbird's subfolders of " + name.substr(0, name.size() - 4) + ", none of the five folders"};
        return {shown, false, "not a mail folder: no cur/ or new/ in it"};
    }
    if (isThunderbirdIndex(name)) return {relative, false, "Thunderbird's index of " + name.substr(0, name.size() - 4) + ", not mail"};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return {relative, false, "not a regular file"};
    if (::access(path.c_str(), R_OK) != 0) return {relative, false, cannotRead(errno)};
    if (isMboxFile(path)) return {relative, true, "an mbox, not one of the five folders"};
    if (folderKindOf(relative, kind)) return {relative, false, "not an mbox: it does not start with a From line"};
    return {relative, false, "not a mail folder"};
}

// Every entry of the store that is none of its five folders, looking into the folders on the
// way to a nested one ("[Gmail]/" of "[Gmail]/Sent Mail"); the root's cur/, new/ and tmp/ are
// its Inbox.
void checkEntries(const std::string& storeDir, const std::string& relative, StoreCheck& store, bool& thunderbird,
                  bool& dotFolders) {
    for (const std::string& name : folderEntryNames(storeFolderPath(storeDir, relative))) {
        const std::string entry = relative.empty() ? name : relative + "/" + name;
        if (relative.empty() && store.folders[0].subdirectory.empty() && store.folders[0].format == FolderFormat::Maildir &&
            (name == "cur" || name == "new" || name == "tmp"))
            continue;
        bool taken = false, onTheWay = false;
        for (const FolderCheck& folder : store.folders) {
            if (folder.format == FolderFormat::Missing || folder.subdirectory.empty()) continue;
            taken = taken || folder.subdirectory == entry;
            onTheWay = onTheWay || folder.subdirectory.starts_with(entry + "/");
        }
        thunderbird = thunderbird || isThunderbirdIndex(name);
        if (taken) continue;
        if (onTheWay) {
            checkEntries(storeDir, entry, store, thunderbird, dotFolders);
            continue;
        }
        StoreEntryCheck check = entryCheck(storeDir, entry);
        dotFolders = dotFolders || (relative.empty() && name.front() == '.' && check.mailFolder);
        store.entries.push_back(std::move(check));
    }
}

std::string storeKind(const StoreCheck& store, bool thunderbird, bool dotFolders) {
    bool mbox = false, maildir = false;
    for (const FolderCheck& folder : store.folders) {
        mbox = mbox || folder.format == FolderFormat::Mbox;
        maildir = maildir || folder.format == FolderFormat::Maildir;
    }
    if (mbox && maildir) return "mbox and Maildir";
    if (mbox) return thunderbird ? "Thunderbird" : "mbox";
    if (thunderbird) return "Thunderbird, kept as Maildir";
    if (store.folders[0].subdirectory.empty() && store.folders[0].format == FolderFormat::Maildir) {
        const bool dotTaken = std::any_of(store.folders.begin(), store.folders.end(), [](const FolderCheck& folder) {
            return folder.format != FolderFormat::Missing && folder.subdirectory.starts_with(".");
        });
        return dotTaken || dotFolders ? "Maildir++" : "Maildir";
    }
    return "one Maildir per folder";
}

StoreCheck checkStore(MessageStoreSource source) {
    StoreCheck store;
    store.source = std::move(source);
    const std::string& storeDir = store.source.folder;
    // The folders the search takes, found as the search finds them.
    std::array<TakenFolder, kFolderCount> taken = takenFolders(storeDir);
    for (std::size_t k = 0; k < kFolderCount; ++k) {
        FolderCheck& folder = store.folders[k];
        folder.subdirectory = std::move(taken[k].subdirectory);
        folder.format = taken[k].format;
        const std::string path = storeFolderPath(storeDir, folder.subdirectory);
        if (folder.format == FolderFormat::Maildir) countMaildir(path, folder);
        if (folder.format == FolderFormat::Mbox) countMbox(path, folder);
    }
    bool thunderbird = false, dotFolders = false;
    checkEntries(storeDir, "", store, thunderbird, dotFolders);
    store.kind = storeKind(store, thunderbird, dotFolders);
    return store;
}

}  // namespace

MailCheck checkMailFolder(const std::string& mailDir) {
    MailCheck check;
    MessageStoreListing listing = listMessageStores(mailDir);
    for (MessageStoreSource& source : listing.stores) check.stores.push_back(checkStore(std::move(source)));
    check.passedOver = std::move(listing.passedOver);
    return check;
}

}  // namespace platform::mailstore
