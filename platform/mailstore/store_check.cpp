#include "platform/mailstore/store_check.h"

#include <dirent.h>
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
#include "platform/mailstore/maildir_listing.h"
#include "platform/mailstore/mbox_reader.h"
#include "platform/mailstore/passed_over.h"

namespace platform::mailstore {

namespace {

void countMaildir(const std::string& path, FolderCheck& folder) {
    // A missing new/ or cur/ holds nothing; one that cannot be read is named.
    for (const char* part : {"new", "cur"}) {
        const DirectoryStream stream(::opendir((path + "/" + part).c_str()));
        if (stream == nullptr && errno != ENOENT && errno != ENOTDIR)
            folder.unreadableParts.push_back({std::string(part) + "/", std::string("cannot be read: ") + std::strerror(errno)});
    }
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
        folder.unreadableParts.push_back({"", std::string("cannot be read: ") + std::strerror(errno)});
        return;
    }
    MboxReader reader(fd.get(), 0, static_cast<uint64_t>(info.st_size), kMboxFactsSpan,
                      std::make_shared<MboxBlockPool>(SIZE_MAX));
    for (MboxMessage message; reader.next(message);) ++(message.facts.expunged ? folder.expunged : folder.messages);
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
        const std::string path = storeDir + "/" + entry;
        FolderKind kind;
        EntryReason reason = entryReason(path, name, true, folderKindOf(entry, kind));
        dotFolders = dotFolders || (relative.empty() && name.front() == '.' && reason.mailFolder);
        store.entries.push_back({isDirectory(path) ? entry + "/" : entry, reason.mailFolder, std::move(reason.reason)});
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
    // A folder missing from a store of mbox files is named as such a store would name it.
    const bool mbox = std::any_of(store.folders.begin(), store.folders.end(),
                                  [](const FolderCheck& folder) { return folder.format == FolderFormat::Mbox; });
    for (std::size_t k = 0; k < kFolderCount; ++k)
        if (mbox && store.folders[k].format == FolderFormat::Missing)
            store.folders[k].subdirectory = firstMboxName(static_cast<FolderKind>(k));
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
