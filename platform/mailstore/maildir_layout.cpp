#include "platform/mailstore/maildir_layout.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/linux/ascii_text.h"
#include "platform/mapi.h"

namespace platform::mailstore {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isMaildir(const std::string& folderDir) {
    return isDirectory(folderDir + "/cur") || isDirectory(folderDir + "/new");
}

std::string storeFolderPath(const std::string& storeDir, const std::string& subdirectory) {
    return subdirectory.empty() ? storeDir : storeDir + "/" + subdirectory;
}

namespace {

// Entry names of a directory without "." and "..", or nothing when it cannot be read.
template <typename Accept>
std::vector<std::string> directoryNames(const std::string& dir, Accept accept) {
    std::vector<std::string> names;
    const DirectoryStream stream(::opendir(dir.c_str()));
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (accept(entry, name)) names.push_back(name);
    }
    return names;
}

// The names real tools give the five folders, each kind's list in the order it is taken:
// the first that is a Maildir (has cur/ or new/) is the folder of that kind.
//
// - Maildir++ folders first (".Sent" beside the root's cur/ and new/): the layout of
//   Dovecot, Courier and the mail clients that read them, and of this program's own samples.
//   Within them the names of the common clients: Sent (Thunderbird, Evolution, Dovecot's
//   defaults), Sent Items and Deleted Items (Outlook, Exchange), Sent Messages and Deleted
//   Messages (Apple Mail), Trash.
// - Then one Maildir per mailbox in plain folders, as IMAP synchronisers (mbsync,
//   offlineimap) and mu or notmuch setups write them: INBOX, Sent, Drafts, Trash, ...
// - Then the same with the "INBOX." prefix that servers naming folders under the inbox
//   (Courier, older Dovecot) give offlineimap.
// - Last Gmail's folders, under "[Gmail]" or, for some accounts, "[Google Mail]", as
//   nested folders (mbsync) or joined with a dot (offlineimap); Gmail's trash is "Bin" in
//   some languages' accounts.
// Letter case is ignored (mu4e's defaults are "/sent", "/drafts", "/trash"); where two
// folders differ only in case, the one spelt as here wins, else the first in byte order.
// Junk, spam, archives and list folders are in no list and are never searched.
constexpr const char* kInboxNames[] = {"", "INBOX"};
constexpr const char* kOutboxNames[] = {".Outbox", "Outbox", "INBOX.Outbox"};
constexpr const char* kDraftsNames[] = {".Drafts",        "Drafts",        "INBOX.Drafts",         "[Gmail]/Drafts",
                                        "[Gmail].Drafts", "[Google Mail]/Drafts", "[Google Mail].Drafts"};
constexpr const char* kSentNames[] = {
    ".Sent",      ".Sent Items",      ".Sent Messages",      ".Sent Mail",        "Sent",
    "Sent Items", "Sent Messages",    "Sent Mail",           "INBOX.Sent",        "INBOX.Sent Items",
    "INBOX.Sent Messages", "[Gmail]/Sent Mail", "[Gmail].Sent Mail", "[Google Mail]/Sent Mail",
    "[Google Mail].Sent Mail"};
constexpr const char* kDeletedNames[] = {
    ".Trash",         ".Deleted Items",      ".Deleted Messages",      "Trash",         "Deleted Items",
    "Deleted Messages", "INBOX.Trash",       "INBOX.Deleted Items",    "INBOX.Deleted Messages",
    "[Gmail]/Trash",  "[Gmail]/Bin",         "[Gmail].Trash",          "[Gmail].Bin",   "[Google Mail]/Trash",
    "[Google Mail]/Bin", "[Google Mail].Trash", "[Google Mail].Bin"};

struct KindNames {
    const char* const* names;
    std::size_t count;
};

template <std::size_t N>
constexpr KindNames kindNames(const char* const (&names)[N]) {
    return {names, N};
}

constexpr std::array<KindNames, kFolderCount> kFolderNames = {
    kindNames(kInboxNames), kindNames(kOutboxNames), kindNames(kDraftsNames), kindNames(kSentNames),
    kindNames(kDeletedNames)};


// The entries of the folders looked into, each folder listed once.
class FolderNames {
public:
    explicit FolderNames(std::string storeDir) : storeDir_(std::move(storeDir)) {}

    // The host spelling of a relative name, component by component, ignoring case; false
    // when a component is not there.
    bool find(std::string_view wanted, std::string& found) {
        found.clear();
        while (!wanted.empty()) {
            const std::size_t slash = wanted.find('/');
            const std::string_view component = wanted.substr(0, slash);
            const std::string* match = nullptr;
            for (const std::string& name : entries(found)) {  // sorted: the first in byte order
                if (name == component) {
                    match = &name;
                    break;
                }
                if (match == nullptr && linux_host::equalsIgnoringCase(name, component)) match = &name;
            }
            if (match == nullptr) return false;
            if (!found.empty()) found += '/';
            found += *match;
            wanted = slash == std::string_view::npos ? std::string_view() : wanted.substr(slash + 1);
        }
        return true;
    }

    std::string path(const std::string& relative) const { return storeFolderPath(storeDir_, relative); }

private:
    const std::vector<std::string>& entries(const std::string& relative) {
        for (const auto& [dir, names] : listed_)
            if (dir == relative) return names;
        auto names = directoryNames(path(relative), [](const dirent*, const std::string&) { return true; });
        std::sort(names.begin(), names.end());
        listed_.emplace_back(relative, std::move(names));
        return listed_.back().second;
    }

    std::string storeDir_;
    std::vector<std::pair<std::string, std::vector<std::string>>> listed_;
};

std::string takenFolder(FolderNames& folders, FolderKind kind) {
    const KindNames& list = kFolderNames[static_cast<std::size_t>(kind)];
    std::string found;
    for (std::size_t i = 0; i < list.count; ++i) {
        if (folders.find(list.names[i], found) && isMaildir(folders.path(found))) return found;
    }
    return list.names[0];
}

}  // namespace

std::array<std::string, kFolderCount> folderSubdirectories(const std::string& storeDir) {
    FolderNames folders(storeDir);
    std::array<std::string, kFolderCount> taken;
    for (std::size_t i = 0; i < kFolderCount; ++i) taken[i] = takenFolder(folders, static_cast<FolderKind>(i));
    return taken;
}

bool folderKindOf(const std::string& subdirectory, FolderKind& kind) {
    for (std::size_t k = 0; k < kFolderCount; ++k) {
        const KindNames& list = kFolderNames[k];
        for (std::size_t i = 0; i < list.count; ++i) {
            if (linux_host::equalsIgnoringCase(subdirectory, list.names[i])) {
                kind = static_cast<FolderKind>(k);
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> listStoreNames(const std::string& mailDir) {
    auto names = directoryNames(mailDir, [&](const dirent*, const std::string& name) {
        return isDirectory(mailDir + "/" + name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

uint32_t messageFlags(const std::string& relativePath, FolderKind folder) {
    uint32_t flags = 0;
    const std::size_t info = relativePath.rfind(":2,");
    if (relativePath.compare(0, 4, "cur/") == 0 && info != std::string::npos) {
        for (std::size_t i = info + 3; i < relativePath.size(); ++i) {
            if (relativePath[i] == 'S') flags |= MSGFLAG_READ;
            if (relativePath[i] == 'D') flags |= MSGFLAG_UNSENT;
        }
    }
    if (folder == FolderKind::Drafts || folder == FolderKind::Outbox) flags |= MSGFLAG_UNSENT | MSGFLAG_FROMME;
    if (folder == FolderKind::Sent) flags |= MSGFLAG_FROMME;
    return flags;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace platform::mailstore
