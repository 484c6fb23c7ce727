#include "platform/pimstore/store_check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/ascii_text.h"
#include "platform/linux/directory_stream.h"
#include "platform/pimstore/database_books.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/source_files.h"

namespace platform::pimstore {

namespace {

// Why a readable file gives the store nothing, or empty when it may give something. Only the
// markers are looked for: whether each card or component parses is the store's own affair,
// and the item counts show it. A calendar file that holds the other kind of component (events
// beside to-dos, as one folder of a synchronised calendar keeps them) is that kind's, not
// passed over.
std::string emptyReason(const std::string& content, ItemKind kind) {
    if (content.empty()) return "empty";
    if (kind == ItemKind::Contact) return linux_host::containsIgnoringCase(content, "BEGIN:VCARD") ? "" : "no vCard in it";
    const bool events = linux_host::containsIgnoringCase(content, "BEGIN:VEVENT");
    const bool todos = linux_host::containsIgnoringCase(content, "BEGIN:VTODO");
    if (events || todos) return "";
    return kind == ItemKind::Appointment ? "no event in it" : "no to-do in it";
}

// What the walk found under the folder and gives no items, as the check tells it; empty for
// what the check tells itself. Folders are named with a "/" after them, the folder itself as
// "./". An unreadable file is told when the check fails to read it, and a source that is
// neither a folder nor a regular file is told on the source's own line.
PassedOverFile described(const std::string& folder, const PassedOver& found) {
    const std::string asFolder = found.name.empty() ? std::string("./") : found.name + "/";
    switch (found.reason) {
    case PassOverReason::UnreadableFolder: {
        struct stat info;
        if (found.name.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) return {};
        // The reason, for the person to act on: the walk tells only that it could not read it.
        const linux_host::DirectoryStream stream(::opendir((found.name.empty() ? folder : folder + "/" + found.name).c_str()));
        if (stream == nullptr) return {asFolder, std::string("cannot be read: ") + std::strerror(errno)};
        return {asFolder, "unreadable folder"};
    }
    case PassOverReason::UnreadableFile: return {};
    case PassOverReason::NotRegularFile:
        if (found.name.empty()) return {};  // the source itself
        return {found.name, "not a regular file"};
    case PassOverReason::LinkCycle: return {asFolder, "a link back into its own folder"};
    case PassOverReason::AlreadyRead: return {asFolder, "a folder already read by another path"};
    }
    return {};
}

// The items the store reads from one database: those of its rows that read as items.
std::size_t itemsOf(const std::string& path, ItemKind kind) {
    FolderCache cache(kind);
    cache.setSources({path});
    const std::unique_ptr<FolderCache::Snapshot> snapshot = cache.snapshot();
    std::size_t items = 0;
    for (std::size_t i = 0; i < snapshot->count(); ++i)
        if (snapshot->record(i) != nullptr) ++items;
    return items;
}

}  // namespace

FolderCheck checkFolder(const std::string& source, ItemKind kind) {
    FolderCheck check;
    if (source.empty()) return check;
    std::vector<PassedOver> walked;
    const std::vector<BookFile> files = listSourceFiles(source, kind, &walked);
    check.files = files.size();
    for (const PassedOver& found : walked) {
        PassedOverFile told = described(source, found);
        if (!told.reason.empty()) check.passedOver.push_back(std::move(told));
    }
    for (const BookFile& file : files) {
        if (file.database) {
            const BookRead read = readDatabaseBook(file.path, kind);
            if (read.items) check.books.push_back(BookCheck{file.name, read.items->program, itemsOf(file.path, kind)});
            else check.passedOver.push_back({file.name, read.failure});
            continue;
        }
        const std::optional<FileContent> content = readWholeFile(file.path, kMaxFileBytes);
        std::string reason;
        if (!content)
            reason = file.signature.size > kMaxFileBytes ? "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"
                                                         : "unreadable";
        else
            reason = emptyReason(content->bytes, kind);
        if (!reason.empty()) check.passedOver.push_back({file.name, reason});
    }
    // The walk tells what it meets in the file system's order: the report is in the byte order
    // of the names, on every machine alike.
    std::stable_sort(check.passedOver.begin(), check.passedOver.end(),
                     [](const PassedOverFile& a, const PassedOverFile& b) { return a.name < b.name; });
    std::stable_sort(check.books.begin(), check.books.end(),
                     [](const BookCheck& a, const BookCheck& b) { return a.name < b.name; });
    return check;
}

}  // namespace platform::pimstore
