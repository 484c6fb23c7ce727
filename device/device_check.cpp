#include "device/device_check.h"

#include <dirent.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "device/device_mount.h"
#include "device/host_text.h"
#include "platform/linux/directory_stream.h"
#include "platform/mailstore/store_check.h"
#include "platform/pim.h"
#include "platform/pimstore/store_check.h"

namespace device {

namespace {

namespace fs = std::filesystem;
namespace linux_host = platform::linux_host;

// A name from the device as a line of the report: a file name cannot break the report's
// lines or send controls to the terminal.

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The folder line of a kind: where it is read from, and why it reads as empty when it does.
// The store reads an address book or calendar given as one file (bookFile).
std::string folderLine(const char* kind, const std::string& folder, bool bookFile = false) {
    std::string line = std::string(kind) + ": ";
    std::error_code error;
    if (folder.empty()) return line + "(no folder given: empty)\n";
    if (!fs::exists(folder, error)) return line + escaped(folder) + " (missing: empty)\n";
    if (!fs::is_directory(folder, error) && !(bookFile && fs::is_regular_file(folder, error)))
        return line + escaped(folder) + " (not a folder: empty)\n";
    if (fs::is_directory(folder, error)) {
        const linux_host::DirectoryStream stream(::opendir(folder.c_str()));
        if (stream == nullptr) return line + escaped(folder) + " (cannot be read: " + std::strerror(errno) + ": empty)\n";
    }
    return line + escaped(folder) + "\n";
}

struct FileCount {
    std::size_t files = 0;
    std::size_t folders = 0;
    std::vector<std::pair<std::string, std::string>> unreadableFolders;  // relative path, reason
};

// Walks the host folder as the device's file system does: links are files, never entered.
FileCount countFiles(const std::string& root) {
    FileCount count;
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error)) return count;
    std::vector<fs::path> pending{fs::path(root)};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        fs::directory_iterator it(folder, error);
        if (error) {
            const std::string reason = "cannot be read: " + error.message();
            count.unreadableFolders.emplace_back(fs::relative(folder, root, error).string(), reason);
            continue;
        }
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error)) {
                ++count.folders;
                pending.push_back(it->path());
            } else {
                ++count.files;
            }
        }
        if (error) {
            const std::string reason = "cannot be read: " + error.message();
            count.unreadableFolders.emplace_back(fs::relative(folder, root, error).string(), reason);
        }
    }
    return count;
}

// The items a search of the folder can reach: the store's own count of those that read.
std::size_t itemCount(platform::IPOutlookApp* app, int folderId) {
    if (app == nullptr) return 0;
    std::unique_ptr<platform::IFolder> folder = app->GetDefaultFolder(folderId);
    if (!folder) return 0;
    std::unique_ptr<platform::IPOutlookItemCollection> items = folder->get_Items();
    if (!items) return 0;
    std::size_t count = 0;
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

constexpr std::array<const char*, platform::mailstore::kFolderCount> kFolderNames = {"Inbox", "Outbox", "Drafts", "Sent",
                                                                                   "Deleted Items"};

// The email search passes over the store that holds the device's text messages.
bool isTextMessageStore(const std::string& name) {
    return name.size() == 3 && (name[0] | 0x20) == 's' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 's';
}

std::size_t appendMail(std::string& text, const std::string& mailDir) {
    std::size_t total = 0;
    const auto stores = platform::mailstore::checkMailFolder(mailDir);
    for (const auto& store : stores) {
        if (isTextMessageStore(store.name)) {
            text += "  store \"" + escaped(store.name) + "\": not searched (the device's text messages)\n";
            continue;
        }
        if (!store.isMaildir) {
            text += "  passed over: " + escaped(store.name) + "/ (not a Maildir: no cur/ or new/ in it)\n";
            continue;
        }
        text += "  store \"" + escaped(store.name) + "\"\n";
        for (std::size_t k = 0; k < store.folders.size(); ++k) {
            const auto& folder = store.folders[k];
            std::string line = std::string("    ") + kFolderNames[k] + ": ";
            const std::string where = escaped(folder.subdirectory.empty() ? store.name + "/"
                                                                         : store.name + "/" + folder.subdirectory + "/");
            if (!folder.exists) {
                text += line + where + " (missing: empty)\n";
                continue;
            }
            text += line + where + ", " + counted(folder.messages, "message", "messages") + "\n";
            total += folder.messages;
            for (const auto& name : folder.unreadable)
                text += "    passed over: " + where + escaped(name) + " (unreadable)\n";
        }
        for (const auto& name : store.notSearched) text += "    not searched: " + escaped(store.name + "/" + name) + "/\n";
    }
    return total;
}

}  // namespace

CheckReport checkDevice(const CommandLine& commandLine, const std::string& device) {
    CheckReport report;
    std::string& text = report.text;
    auto folder = [&](const char* subfolder) { return subfolderPath(commandLine, device, subfolder); };
    text += device.empty() ? std::string("device: (none: only the folders given one by one)\n")
                           : "device: " + escaped(device) + "\n";

    const std::string files = folder("files");
    text += folderLine("files", files);
    const FileCount fileCount = countFiles(files);
    text += "  " + counted(fileCount.files, "file", "files") + ", " +
            counted(fileCount.folders, "subfolder", "subfolders") + "\n";
    for (const auto& [name, reason] : fileCount.unreadableFolders)
        text += "  passed over: " + escaped(name) + "/ (" + reason + ")\n";

    using platform::pimstore::ItemKind;
    std::unique_ptr<platform::IPOutlookApp> app = platform::createOutlookApp();
    if (app && !app->Logon()) app.reset();
    struct PimKind {
        const char* subfolder;
        ItemKind kind;
        int folderId;
        const char* one;
        const char* many;
    };
    static constexpr PimKind kinds[] = {
        {"contacts", ItemKind::Contact, platform::olFolderContacts, "contact", "contacts"},
        {"calendar", ItemKind::Appointment, platform::olFolderCalendar, "event", "events"},
        {"tasks", ItemKind::Task, platform::olFolderTasks, "task", "tasks"},
    };
    std::size_t items = 0;
    for (const PimKind& kind : kinds) {
        const std::string path = folder(kind.subfolder);
        text += folderLine(kind.subfolder, path, true);
        const auto check = platform::pimstore::checkFolder(path, kind.kind);
        const std::size_t count = itemCount(app.get(), kind.folderId);
        items += count;
        text += "  " + counted(check.files, "file", "files") + ", " + counted(count, kind.one, kind.many) + "\n";
        appendBooks(text, check.books, kind.one, kind.many);
        appendPassedOver(text, check.passedOver);
    }
    if (app) app->Logoff();

    const std::string mail = folder("mail");
    text += folderLine("mail", mail);
    const std::size_t messages = appendMail(text, mail);
    text += "  " + counted(messages, "message", "messages") + " in the five folders of every store\n";

    report.foundSomething = fileCount.files + items + messages > 0;
    text += report.foundSomething ? "Every search reads what is listed above.\n"
                                  : "Nothing found: every search on this device will be empty.\n";
    return report;
}

}  // namespace device
