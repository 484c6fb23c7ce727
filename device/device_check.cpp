/*
 * Builds a text report of what the device holds and tells whether anything was found. Files come
 * first, then contacts, calendar and tasks, then mail; a section states where it reads from, its
 * counts and what was passed over, with the reason. The helpers append to one string, while a
 * separate map keeps a short summary by path and kind. The head is made last but placed first,
 * because the home's account looks up those summaries. The sum of files, items and messages
 * decides the closing sentence.
 */
#include "device/device_check.h"

#include <dirent.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "device/device_mount.h"
#include "device/home_check.h"
#include "device/host_text.h"
#include "platform/filesystem.h"
#include "platform/linux/directory_stream.h"
#include "platform/mailstore/store_check.h"
#include "platform/pim.h"
#include "platform/pimstore/store_check.h"
#include "platform/posix/files_check.h"

namespace device {

namespace {

namespace fs = std::filesystem;
namespace linux_host = platform::linux_host;

// A name from the device as a line of the report: a file name cannot break the report's
// lines or send controls to the terminal.

std::string counted(std::size_t count, const char* one, const char* many) {
    // Zero takes the plural: "0 files", "1 file", "2 files".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The folder line of a kind: where it is read from, and why it reads as empty when it does.
// The store reads an address book or calendar given as one file (bookFile).
std::string folderLine(const char* kind, const std::string& folder, bool bookFile = false) {
    std::string line = std::string(kind) + ": ";
    // With an error_code these tests return false instead of throwing, so a path that cannot be
    // examined is reported as missing and the report goes on.
    std::error_code error;
    if (folder.empty()) return line + "(no folder given: empty)\n";
    if (!fs::exists(folder, error)) return line + escaped(folder) + " (missing: empty)\n";
    if (!fs::is_directory(folder, error) && !(bookFile && fs::is_regular_file(folder, error)))
        return line + escaped(folder) + " (not a folder: empty)\n";
    if (fs::is_directory(folder, error)) {
        // A folder can exist and still refuse to be listed, which the tests above do not show;
        // opening it does, and errno gives the reason.
        const linux_host::DirectoryStream stream(::opendir(folder.c_str()));
        if (stream == nullptr) return line + escaped(folder) + " (cannot be read: " + std::strerror(errno) + ": empty)\n";
    }
    return line + escaped(folder) + "\n";
}

// The items a search of the folder can reach: the store's own count of those that read.
std::size_t itemCount(platform::IPOutlookApp* app, int folderId) {
    // A null app means that creating it or logging on failed. The count is then 0, and the caller
    // still reports the folders and their files.
    if (app == nullptr) return 0;
    std::unique_ptr<platform::IFolder> folder = app->GetDefaultFolder(folderId);
    if (!folder) return 0;
    std::unique_ptr<platform::IPOutlookItemCollection> items = folder->get_Items();
    if (!items) return 0;
    std::size_t count = 0;
    // Items are numbered from 1. One that comes back null is not counted, so the result can be
    // lower than get_Count().
    for (int i = 1; i <= items->get_Count(); ++i)
        if (items->Item(i)) ++count;
    return count;
}

// The folder itself ("./") that cannot be read is told on its own line already.
void appendPassedOver(std::string& text, const std::vector<platform::pimstore::PassedOverFile>& files) {
    for (const auto& file : files)
        if (file.name != "./") text += "  passed over: " + escaped(file.name) + " (" + file.reason + ")\n";
}

// Each address book or calendar kept in a database, by the program that keeps it.
void appendBooks(std::string& text, const std::vector<platform::pimstore::BookCheck>& books, const char* one,
                 const char* many) {
    for (const auto& book : books)
        text += "  " + book.program + ": " + escaped(book.name) + ", " + counted(book.items, one, many) + "\n";
}

// appendStore indexes these names with the position in store.folders, so both must keep the same
// order.
constexpr std::array<const char*, platform::mailstore::kFolderCount> kFolderNames = {"Inbox", "Outbox", "Drafts", "Sent",
                                                                                   "Deleted Items"};

// The email search passes over the store that holds the device's text messages.
bool isTextMessageStore(const std::string& name) {
    // Setting bit 0x20 turns an ASCII capital into its small letter ('S' 0x53 becomes 0x73), so
    // "SMS" and "Sms" match, while the length test keeps out "sms2".
    return name.size() == 3 && (name[0] | 0x20) == 's' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 's';
}

// Where a folder of the store is, as the report names it: the store's name, then the path in it.
std::string placeInStore(const std::string& store, const std::string& relative, bool folder) {
    // For the store "Mail", an empty path gives "Mail/", the folder ".Sent" gives "Mail/.Sent/"
    // and the file "Sent" gives "Mail/Sent". The whole place is escaped at once.
    return escaped(relative.empty() ? store + "/" : store + "/" + relative + (folder ? "/" : ""));
}

// Returns the messages of the store's folders, which the caller adds up. A text message store
// returns 0, so it cannot make the device count as holding something.
std::size_t appendStore(std::string& text, const platform::mailstore::StoreCheck& store) {
    using platform::mailstore::FolderFormat;
    const std::string& name = store.source.name;
    if (isTextMessageStore(name)) {
        text += "  store \"" + escaped(name) + "\": not searched (the device's text messages)\n";
        return 0;
    }
    text += "  store \"" + escaped(name) + "\" (" + store.kind + ")\n";
    std::size_t total = 0;
    for (std::size_t k = 0; k < store.folders.size(); ++k) {
        const auto& folder = store.folders[k];
        const std::string line = std::string("    ") + kFolderNames[k] + ": ";
        // A folder is a Maildir, an mbox file, or missing: named as a Maildir++ dot folder in a
        // store of Maildirs, as a file in a store of mbox files.
        const bool maildir = folder.format == FolderFormat::Maildir ||
                             (folder.format == FolderFormat::Missing && folder.subdirectory.starts_with("."));
        const std::string where = placeInStore(name, folder.subdirectory, maildir);
        if (folder.format == FolderFormat::Missing) {
            text += line + where + " (missing: empty)\n";
            continue;
        }
        text += line + where + ", " + counted(folder.messages, "message", "messages");
        // The expunged count is just printed; total takes folder.messages alone.
        if (folder.expunged > 0)
            text += " (and " + counted(folder.expunged, "message", "messages") +
                    " deleted in Thunderbird, not yet compacted away: not searched)";
        text += "\n";
        total += folder.messages;
        for (const auto& part : folder.unreadableParts)
            text += "    passed over: " + where + escaped(part.name) + " (" + part.reason + ")\n";
        for (const auto& message : folder.unreadable)
            text += "    passed over: " + where + escaped(message) + " (unreadable)\n";
    }
    for (const auto& entry : store.entries)
        text += std::string(entry.mailFolder ? "    not searched: " : "    passed over: ") + escaped(name + "/" + entry.name) +
                " (" + entry.reason + ")\n";
    return total;
}

// What a source holds, for the home's account of it: "(3 files)", "(Thunderbird, 12 messages)".
std::string filesDetail(std::size_t files) {
    std::string detail = "(";
    detail += counted(files, "file", "files");
    detail += ")";
    return detail;
}

std::string mailDetail(const platform::mailstore::MailCheck& check, std::size_t messages) {
    std::string kinds;
    for (const auto& store : check.stores)
        if (kinds.find(store.kind) == std::string::npos) kinds += (kinds.empty() ? "" : ", ") + store.kind;
    std::string detail = "(";
    // Without a store the summary reads "(no store, 0 messages)".
    detail += kinds.empty() ? "no store" : kinds;
    detail += ", " + counted(messages, "message", "messages") + ")";
    return detail;
}

std::size_t appendMail(std::string& text, const platform::mailstore::MailCheck& check) {
    std::size_t total = 0;
    auto passedOver = check.passedOver.begin();
    // Runs one round more than there are stores, so that entries passed over after the last one
    // are printed too: with two stores, i = 2 prints those with storesBefore == 2. The iterator
    // moves forward only, so check.passedOver must be in order of storesBefore; an entry out of
    // order would hold back itself and those behind it.
    for (std::size_t i = 0; i <= check.stores.size(); ++i) {
        for (; passedOver != check.passedOver.end() && passedOver->storesBefore == i; ++passedOver)
            text += "  passed over: " + escaped(passedOver->name) + " (" + passedOver->reason + ")\n";
        if (i < check.stores.size()) total += appendStore(text, check.stores[i]);
    }
    return total;
}

}  // namespace

CheckReport checkDevice(const DeviceSources& sources, const std::string& device, const HomeSources* home) {
    CheckReport report;
    std::string text;
    // What each source of the home holds, by its path and kind, for the home's account.
    std::map<std::pair<std::string, DataKind>, std::string> details;

    const std::string& files = sources.files;
    text += folderLine("files", files);
    // The count uses the same choice about hidden entries as the sources, and the line below
    // mentions it when a folder was given.
    const platform::HiddenEntries hidden =
        sources.hiddenFilesLeftOut ? platform::HiddenEntries::LeftOut : platform::HiddenEntries::Shown;
    const platform::FilesCheck fileCount = platform::checkDeviceFiles(files, hidden);
    text += "  " + counted(fileCount.files, "file", "files") + ", " +
            counted(fileCount.folders, "subfolder", "subfolders") +
            (sources.hiddenFilesLeftOut && !files.empty() ? " (hidden files and folders left out)\n" : "\n");
    for (const auto& [name, reason] : fileCount.unreadableFolders)
        text += "  passed over: " + escaped(name.empty() ? "./" : name) + " (" + reason + ")\n";
    const std::string widest = std::to_string(platform::kMaxPathUnits - 1) + " characters";
    // A trailing slash marks a folder and selects the message about what lies below it.
    // name.back() requires that no name here is empty.
    for (const auto& name : fileCount.tooLong)
        text += "  passed over: " + escaped(name) +
                (name.back() == '/' ? " (nothing below it fits the device's paths of " + widest + ")\n"
                                    : " (its path is longer than the device's " + widest + ")\n");

    using platform::pimstore::ItemKind;
    std::unique_ptr<platform::IPOutlookApp> app = platform::createOutlookApp();
    // After a failed logon the app is dropped, so the null test covers both failures: the item
    // counts become 0 and Logoff is not called.
    if (app && !app->Logon()) app.reset();
    // paths refers to the lists in sources without copying them, so a row must not outlive
    // sources.
    struct PimKind {
        const char* subfolder;
        const std::vector<std::string>& paths;
        DataKind source;
        ItemKind kind;
        int folderId;
        const char* one;
        const char* many;
    };
    const PimKind kinds[] = {
        {"contacts", sources.contacts, DataKind::Contacts, ItemKind::Contact, platform::olFolderContacts, "contact",
         "contacts"},
        {"calendar", sources.calendar, DataKind::Calendar, ItemKind::Appointment, platform::olFolderCalendar, "event",
         "events"},
        {"tasks", sources.tasks, DataKind::Tasks, ItemKind::Task, platform::olFolderTasks, "task", "tasks"},
    };
    std::size_t items = 0;
    for (const PimKind& kind : kinds) {
        // Counted once for the kind, not by path: the app's folder gives one number for all its
        // sources. That is why the branch for several sources prints its item count after the last
        // of them.
        const std::size_t count = itemCount(app.get(), kind.folderId);
        items += count;
        // No path and one path share this branch. No path becomes an empty string, which
        // folderLine reports as no folder given.
        if (kind.paths.size() <= 1) {
            const std::string path = kind.paths.empty() ? std::string() : kind.paths.front();
            text += folderLine(kind.subfolder, path, true);
            const auto check = platform::pimstore::checkFolder(path, kind.kind);
            text += "  " + counted(check.files, "file", "files") + ", " + counted(count, kind.one, kind.many) + "\n";
            appendBooks(text, check.books, kind.one, kind.many);
            appendPassedOver(text, check.passedOver);
            // The kind is part of the key because one path can serve two kinds, such as calendar
            // and tasks, with a summary for each.
            details[{path, kind.source}] = filesDetail(check.files);
            continue;
        }
        // Several sources: each with its files, then the items they hold together.
        for (const std::string& path : kind.paths) {
            text += folderLine(kind.subfolder, path, true);
            const auto check = platform::pimstore::checkFolder(path, kind.kind);
            text += "  " + counted(check.files, "file", "files") + "\n";
            appendBooks(text, check.books, kind.one, kind.many);
            appendPassedOver(text, check.passedOver);
            details[{path, kind.source}] = filesDetail(check.files);
        }
        // Reads, for example, "contacts: 12 contacts from the 3 sources above".
        text += std::string(kind.subfolder) + ": " + counted(count, kind.one, kind.many) + " from the " +
                std::to_string(kind.paths.size()) + " sources above\n";
    }
    // Comes after the last itemCount, which needs the app logged on.
    if (app) app->Logoff();

    std::size_t messages = 0;
    // With no mail source the loop below has no rounds, so the line for the missing folder is
    // written here.
    if (sources.mail.empty()) text += folderLine("mail", "");
    for (const MailSource& source : sources.mail) {
        // bookFile stays false, so a mail source that is a regular file is reported as not a
        // folder.
        text += folderLine("mail", source.folder);
        const platform::mailstore::MailCheck check = platform::mailstore::checkMailFolder(source.folder);
        const std::size_t held = appendMail(text, check);
        details[{source.folder, DataKind::Mail}] = mailDetail(check, held);
        messages += held;
    }
    text += "  " + counted(messages, "message", "messages") + " in the five folders of every store\n";

    std::string head;
    if (home != nullptr) {
        // details has to be complete before this call, since the callback reads it. A source
        // without an entry gets an empty text.
        head = homeReport(*home, [&](const DataSource& source) {
            const auto found = details.find({source.path, source.kind});
            return found != details.end() ? found->second : std::string();
        });
    } else {
        head = device.empty() ? std::string("device: (none: only the folders given one by one)\n")
                              : "device: " + escaped(device) + "\n";
    }
    // One file, item or message is enough. Entries that were passed over do not add to the sum, so
    // a device with nothing else counts as empty.
    report.foundSomething = fileCount.files + items + messages > 0;
    report.text = head + text +
                  (report.foundSomething ? "Every search reads what is listed above.\n"
                                         : "Nothing found: every search on this device will be empty.\n");
    return report;
}

}  // namespace device
