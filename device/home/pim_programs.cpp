// The address books and calendars that vdirsyncer, khard, khal and todoman are configured to
// keep: folders of vCard and iCalendar files, which the stores read at any depth.
#include "device/home/home_programs.h"
#include "device/home/khal_config.h"
#include "device/home/khard_config.h"
#include "device/home/todoman_config.h"
#include "device/home/vdirsyncer_config.h"
#include "platform/linux/ascii_text.h"

namespace device {

using platform::linux_host::equalsIgnoringCase;

// A storage counts by its file ending: .vcf folders become contacts, .ics folders become events
// and tasks, and others are passed over.
void findVdirsyncerSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config = collector.firstConfig(
        "vdirsyncer", {environment.configHome() + "/vdirsyncer/config", environment.home + "/.vdirsyncer/config"});
    if (!config) return;
    bool named = false;
    for (const VdirsyncerStorage& storage : readVdirsyncerConfig(config->text)) {
        const bool cards = equalsIgnoringCase(storage.fileext, ".vcf");
        if (!cards && !equalsIgnoringCase(storage.fileext, ".ics")) continue;
        // Set before the folder is looked for: a storage that is named but missing is told by the
        // collector as such, and must not also be told as a configuration that names nothing.
        named = true;
        const std::string path = environment.expand(storage.path, environment.home);
        // A card folder is one source. addCalendarFolder() makes two of a calendar folder, as its
        // files may hold events and to-dos.
        if (cards)
            collector.addFolder(source(DataKind::Contacts, "vdirsyncer", path, config->path));
        else
            collector.addCalendarFolder("vdirsyncer", path, config->path);
    }
    if (!named) collector.nothingIn("vdirsyncer", config->path, "names no filesystem storage of .vcf or .ics files");
}

// Each book gives one contacts folder, or with discover each folder its pattern matches.
void findKhardSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config = collector.firstConfig("khard", {environment.configHome() + "/khard/khard.conf"});
    if (!config) return;
    const std::vector<KhardAddressBook> books = readKhardConfig(config->text);
    if (books.empty()) collector.nothingIn("khard", config->path, "names no address book");
    for (const KhardAddressBook& book : books) {
        const std::string path = environment.expand(book.path, environment.home);
        // Only a discover book is matched as a pattern. A plain path goes through unchanged, so a
        // folder whose real name holds "[" or "*" is still found.
        const std::vector<std::string> folders =
            book.discover ? collector.foldersMatching("khard", path, config->path) : std::vector<std::string>{path};
        for (const std::string& folder : folders)
            collector.addFolder(source(DataKind::Contacts, "khard", folder, config->path));
    }
}

// Works like the khard search, but for calendars, with the type deciding how each path is read.
void findKhalSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config = collector.firstConfig(
        "khal", {environment.configHome() + "/khal/config", environment.home + "/.khal/khal.conf"});
    if (!config) return;
    bool named = false;
    for (const KhalCalendar& calendar : readKhalConfig(config->text)) {
        const std::string path = environment.expand(calendar.path, environment.home);
        // Skipped before `named` is set, so a configuration with nothing but birthdays is told as
        // naming no calendar.
        if (calendar.type == "birthdays") continue;  // the contacts' birthdays: no calendar of its own
        named = true;
        // A pattern without a match gives an empty list and is told by foldersMatching(); the loop
        // below then has nothing to add.
        const std::vector<std::string> folders = calendar.type == "discover"
                                                     ? collector.foldersMatching("khal", path, config->path)
                                                     : std::vector<std::string>{path};
        for (const std::string& folder : folders) collector.addCalendarFolder("khal", folder, config->path);
    }
    if (!named) collector.nothingIn("khal", config->path, "names no calendar");
}

// Takes a single path from the configuration, which may match many folders, each of them a task
// list.
void findTodomanSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config = collector.firstConfig("todoman", {environment.configHome() + "/todoman/config.py"});
    if (!config) return;
    // The configuration is a Python file that is read as text, so only a path written out plainly
    // can be taken from it.
    const std::optional<std::string> pattern = readTodomanPath(config->text);
    if (!pattern) {
        collector.nothingIn("todoman", config->path, "names no task lists as a plain path");
        return;
    }
    const std::string path = environment.expand(*pattern, environment.home);
    // The path always goes through foldersMatching(), which hands back a path without pattern
    // characters as it is.
    for (const std::string& folder : collector.foldersMatching("todoman", path, config->path))
        collector.addFolder(source(DataKind::Tasks, "todoman", folder, config->path));
}

}  // namespace device
