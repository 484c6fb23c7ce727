#include "platform/mailstore/store_folders.h"

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/ascii_text.h"
#include "platform/linux/regular_file.h"
#include "platform/mailstore/maildir_layout.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::mailstore {

namespace {

using linux_host::equalsIgnoringCase;

// The names real tools give the five folders, each kind's list in the order it is taken:
// the first that is a Maildir (has cur/ or new/) or an mbox file is the folder of that kind.
//
// - Maildir++ folders first (".Sent" beside the root's cur/ and new/): the layout of
//   Dovecot, Courier and the mail clients that read them, and of this program's own samples.
//   Within them the names of the common clients: Sent (Thunderbird, Evolution, Dovecot's
//   defaults), Sent Items and Deleted Items (Outlook, Exchange), Sent Messages and Deleted
//   Messages (Apple Mail), Trash.
// - Then one Maildir per mailbox in plain folders, as IMAP synchronisers (mbsync,
//   offlineimap) and mu or notmuch setups write them: INBOX, Sent, Drafts, Trash, ...; the
//   same names are Thunderbird's mbox files (Inbox, Sent, Drafts, Trash, and its outbox
//   "Unsent Messages"), and mutt's and alpine's (inbox, sent, drafts).
// - Then the same under the inbox, as servers naming folders there (Courier, older Dovecot)
//   leave them: joined with a dot by offlineimap, nested by mbsync and Thunderbird.
// - Then Gmail's folders, under "[Gmail]" or, for some accounts, "[Google Mail]", as
//   nested folders (mbsync, Thunderbird) or joined with a dot (offlineimap); Gmail's trash is
//   "Bin" in some languages' accounts, and so is Thunderbird's own in British English.
// - Last the names only mutt (postponed) and alpine (postponed-msgs, sent-mail) write.
// Letter case is ignored (mu4e's defaults are "/sent", "/drafts", "/trash"); where two
// folders differ only in case, the one spelt as here wins, else the first in byte order. A
// folder nested in another ("[Gmail]/Sent Mail") may also lie in the other's NAME.sbd/, as
// Thunderbird keeps subfolders, and an mbox file may have ".mbox" after its name, as archive
// exports write them. Junk, spam, archives and list folders are in no list and are never
// searched.
constexpr const char* kInboxNames[] = {"", "INBOX"};
constexpr const char* kOutboxNames[] = {".Outbox", "Outbox", "INBOX.Outbox", "Unsent Messages"};
constexpr const char* kDraftsNames[] = {".Drafts",        "Drafts",         "INBOX.Drafts",         "INBOX/Drafts",
                                        "[Gmail]/Drafts", "[Gmail].Drafts", "[Google Mail]/Drafts", "[Google Mail].Drafts",
                                        "postponed",      "postponed-msgs"};
constexpr const char* kSentNames[] = {
    ".Sent",      ".Sent Items",      ".Sent Messages",      ".Sent Mail",        "Sent",
    "Sent Items", "Sent Messages",    "Sent Mail",           "INBOX.Sent",        "INBOX.Sent Items",
    "INBOX.Sent Messages", "INBOX/Sent", "[Gmail]/Sent Mail", "[Gmail].Sent Mail", "[Google Mail]/Sent Mail",
    "[Google Mail].Sent Mail", "sent-mail"};
constexpr const char* kDeletedNames[] = {
    ".Trash",         ".Deleted Items",      ".Deleted Messages",      "Trash",         "Deleted Items",
    "Deleted Messages", "Bin",               "INBOX.Trash",            "INBOX.Deleted Items", "INBOX.Deleted Messages",
    "INBOX/Trash",    "[Gmail]/Trash",       "[Gmail]/Bin",            "[Gmail].Trash", "[Gmail].Bin",
    "[Google Mail]/Trash", "[Google Mail]/Bin", "[Google Mail].Trash", "[Google Mail].Bin"};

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

constexpr std::string_view kSubfolders = ".sbd";   // Thunderbird's folder of a folder's subfolders
constexpr std::string_view kMboxSuffix = ".mbox";  // an exported mbox file

bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && equalsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

FolderFormat formatOf(const std::string& path) {
    if (isMaildir(path)) return FolderFormat::Maildir;
    if (isMboxFile(path)) return FolderFormat::Mbox;
    return FolderFormat::Missing;
}

// The entries of the folders looked into, each folder listed once.
class FolderNames {
public:
    explicit FolderNames(std::string storeDir) : storeDir_(std::move(storeDir)) {}

    // The host spelling of a relative name, component by component, ignoring case, and what is
    // there; Missing when no such folder is a Maildir or an mbox file.
    FolderFormat find(std::string_view wanted, std::string& found) {
        found.clear();
        if (wanted.empty()) return formatOf(storeDir_);
        return findIn("", wanted, found);
    }

private:
    FolderFormat findIn(const std::string& dir, std::string_view wanted, std::string& found) {
        const std::size_t slash = wanted.find('/');
        const std::string_view component = wanted.substr(0, slash);
        if (slash == std::string_view::npos) {
            if (const std::string* name = entry(dir, component)) {
                found = joined(dir, *name);
                if (const FolderFormat format = formatOf(path(found)); format != FolderFormat::Missing) return format;
            }
            const std::string* exported = entry(dir, std::string(component).append(kMboxSuffix));
            if (exported != nullptr && isMboxFile(path(joined(dir, *exported)))) {
                found = joined(dir, *exported);
                return FolderFormat::Mbox;
            }
            return FolderFormat::Missing;
        }
        // The folder itself, or its subfolders' folder as Thunderbird names it.
        for (const std::string& name : {std::string(component), std::string(component).append(kSubfolders)}) {
            const std::string* host = entry(dir, name);
            if (host == nullptr || !isDirectory(path(joined(dir, *host)))) continue;
            const FolderFormat format = findIn(joined(dir, *host), wanted.substr(slash + 1), found);
            if (format != FolderFormat::Missing) return format;
        }
        return FolderFormat::Missing;
    }

    static std::string joined(const std::string& dir, const std::string& name) {
        return dir.empty() ? name : dir + "/" + name;
    }

    std::string path(const std::string& relative) const { return storeFolderPath(storeDir_, relative); }

    // The entry of the folder named so: spelt so, else the first in byte order that differs
    // only in case; null when there is none.
    const std::string* entry(const std::string& dir, std::string_view wanted) {
        const std::string* match = nullptr;
        for (const std::string& name : entries(dir)) {
            if (name == wanted) return &name;
            if (match == nullptr && equalsIgnoringCase(name, wanted)) match = &name;
        }
        return match;
    }

    const std::vector<std::string>& entries(const std::string& relative) {
        for (const auto& [dir, names] : listed_)
            if (dir == relative) return names;
        listed_.emplace_back(relative, folderEntryNames(path(relative)));
        return listed_.back().second;
    }

    std::string storeDir_;
    std::vector<std::pair<std::string, std::vector<std::string>>> listed_;
};

// The name with the spellings that only say where Thunderbird or an export keeps it taken
// away: ".sbd" after a folder holding others, ".mbox" after a file's name.
std::string plainName(std::string_view subdirectory) {
    std::string plain;
    while (!subdirectory.empty()) {
        const std::size_t slash = subdirectory.find('/');
        std::string_view component = subdirectory.substr(0, slash);
        const std::string_view suffix = slash == std::string_view::npos ? kMboxSuffix : kSubfolders;
        if (endsWithIgnoringCase(component, suffix)) component.remove_suffix(suffix.size());
        plain.append(component);
        if (slash == std::string_view::npos) break;
        plain.push_back('/');
        subdirectory.remove_prefix(slash + 1);
    }
    return plain;
}

}  // namespace

std::array<TakenFolder, kFolderCount> takenFolders(const std::string& storeDir) {
    FolderNames folders(storeDir);
    std::array<TakenFolder, kFolderCount> taken;
    for (std::size_t k = 0; k < kFolderCount; ++k) {
        const KindNames& list = kFolderNames[k];
        taken[k].subdirectory = list.names[0];
        std::string found;
        for (std::size_t i = 0; i < list.count; ++i) {
            const FolderFormat format = folders.find(list.names[i], found);
            if (format == FolderFormat::Missing) continue;
            taken[k] = TakenFolder{std::move(found), format};
            break;
        }
    }
    return taken;
}

std::array<std::string, kFolderCount> folderSubdirectories(const std::string& storeDir) {
    std::array<TakenFolder, kFolderCount> taken = takenFolders(storeDir);
    std::array<std::string, kFolderCount> names;
    for (std::size_t k = 0; k < kFolderCount; ++k) names[k] = std::move(taken[k].subdirectory);
    return names;
}

bool folderKindOf(const std::string& subdirectory, FolderKind& kind) {
    const std::string plain = plainName(subdirectory);
    for (std::size_t k = 0; k < kFolderCount; ++k) {
        const KindNames& list = kFolderNames[k];
        for (std::size_t i = 0; i < list.count; ++i) {
            if (equalsIgnoringCase(plain, list.names[i])) {
                kind = static_cast<FolderKind>(k);
                return true;
            }
        }
    }
    return false;
}

std::string firstMboxName(FolderKind kind) {
    const KindNames& list = kFolderNames[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < list.count; ++i)
        if (list.names[i][0] != '.' && list.names[i][0] != '\0') return list.names[i];
    return list.names[0];
}

bool isThunderbirdIndex(const std::string& name) { return endsWithIgnoringCase(name, ".msf"); }

bool isMboxFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (isThunderbirdIndex(path.substr(slash == std::string::npos ? 0 : slash + 1))) return false;
    const linux_host::UniqueFd fd = linux_host::openRegularFile(path);
    // A file under a folder's name that may not be read is that folder all the same: what
    // reads it says why it reads nothing, rather than passing the folder over in silence.
    if (!fd.valid()) return errno == EACCES || errno == EPERM;
    char start[5];
    const std::size_t got = readUpTo(fd.get(), start, sizeof start);
    return got == 0 || (got == sizeof start && std::string_view(start, got) == "From ");
}

}  // namespace platform::mailstore
