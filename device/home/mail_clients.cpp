// The data folders of the mail programs that keep contacts, calendars and mail together:
// Thunderbird's profiles, Evolution's and KMail's folders.
#include <sys/stat.h>

#include "device/home/home_programs.h"
#include "device/home/thunderbird_profiles.h"

namespace device {

namespace {

// Follows symbolic links, as stat() does, and answers false on any error, so a missing file passes
// quietly instead of being told as an empty place.
bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Takes "history.sqlite" and names such as "abook.sqlite" or "abook-1.sqlite"; "abook.mab" fails
// on its ending.
bool isAddressBook(const std::string& name) {
    return name == "history.sqlite" || (name.starts_with("abook") && name.ends_with(".sqlite"));
}

// A profile's address books, calendar and accounts; false when it holds none.
bool findProfileSources(SourceCollector& collector, const std::string& program, const std::string& profile,
                        const std::string& profilesIni) {
    // Every source of a profile goes through here, so each one carries the profile folder in
    // `within` and profiles.ini as the file that names it.
    auto inProfile = [&](DataKind kind, const std::string& path) {
        DataSource found = source(kind, program, path, profilesIni);
        found.within = profile;
        return found;
    };
    // The |= below does not short-circuit: each add still runs once `any` is true, so later books
    // and stores are not skipped.
    bool any = false;
    for (const std::string& name : SourceCollector::namesIn(profile, false))
        if (isAddressBook(name)) any |= collector.addFile(inProfile(DataKind::Contacts, profile + "/" + name));
    const std::string calendar = profile + "/calendar-data/local.sqlite";
    // Tested first because addFile() tells a missing file as an empty place, and a profile without
    // a calendar is not worth telling.
    if (isFile(calendar)) {
        any |= collector.addFile(inProfile(DataKind::Calendar, calendar));
        // The same file is taken a second time under another kind, which the collector keeps
        // apart. The result is not needed: it can only repeat what the calendar's add said about
        // this path.
        collector.addFile(inProfile(DataKind::Tasks, calendar));
    }
    // Each account folder ("Local Folders", a POP or IMAP server's name) is a store.
    for (const char* accounts : {"/Mail", "/ImapMail"}) {
        // namesIn() gives an empty list for a folder that is not there, so a profile with only one
        // of the two adds nothing for the other.
        for (const std::string& name : SourceCollector::namesIn(profile + accounts, true)) {
            DataSource store = inProfile(DataKind::Mail, profile + accounts + "/" + name);
            // Set by hand because this store goes through addFolder(); addStore() would name it
            // too, but has no way to set `within`.
            store.storeName = name;
            any |= collector.addFolder(std::move(store));
        }
    }
    return any;
}

}  // namespace

// Goes from each place's profiles.ini to its profiles, and from each profile to the data files in
// it. A place or profile that gives nothing is told to the collector and the loop moves on.
void findThunderbirdSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    // The usual place, and those of the Snap and Flatpak packages.
    for (const char* place : {"/.thunderbird", "/snap/thunderbird/common/.thunderbird",
                              "/.var/app/org.mozilla.Thunderbird/.thunderbird"}) {
        const std::string folder = environment.home + place;
        // One place per call: firstConfig() stops at the first file it finds, so a single call
        // with all three would hide the profiles of the others.
        const auto config = collector.firstConfig("Thunderbird", {folder + "/profiles.ini"});
        if (!config) continue;
        const std::vector<ThunderbirdProfile> profiles = readThunderbirdProfiles(config->text);
        if (profiles.empty()) collector.nothingIn("Thunderbird", config->path, "names no profile");
        for (const ThunderbirdProfile& profile : profiles) {
            // A relative profile path is resolved against the folder that holds profiles.ini, any
            // other against the home.
            const std::string path = profile.relative ? environment.expand(profile.path, folder)
                                                      : environment.expand(profile.path, environment.home);
            // The last part of the path tells profiles apart: "/home/u/.thunderbird/ab.default"
            // gives "Thunderbird, profile ab.default".
            const std::string program = "Thunderbird, profile " + path.substr(path.rfind('/') + 1);
            struct stat info {};
            // isThere() has already told the reason when it answers false. Its status is not used
            // here.
            if (!collector.isThere(program, path, config->path, true, info)) continue;
            if (!findProfileSources(collector, program, path, config->path))
                collector.nothingIn(program, path, "no address book, calendar or mail folder in it");
        }
    }
}

void findEvolutionSources(SourceCollector& collector) {
    const std::string base = collector.environment().dataHome() + "/evolution";
    struct stat info {};
    // Checked once up front, so a home without Evolution gives one empty place and not one for
    // each kind of data.
    if (::stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        collector.nothingIn("Evolution", base, "no such folder");
        return;
    }
    bool any = false;
    struct Kept {
        const char* folder;
        const char* file;
        DataKind kind;
    };
    // Each row is a parent folder, the file looked for in each of its subfolders, and the kind
    // that file holds. With "system" as the subfolder, the first row gives base +
    // "/addressbook/system/contacts.db".
    for (const Kept& kept : {Kept{"/addressbook/", "/contacts.db", DataKind::Contacts},
                             Kept{"/calendar/", "/calendar.ics", DataKind::Calendar},
                             Kept{"/tasks/", "/tasks.ics", DataKind::Tasks}}) {
        for (const std::string& name : SourceCollector::namesIn(base + kept.folder, true)) {
            const std::string path = base + kept.folder + name + kept.file;
            // No configuration file names these paths; the empty last argument keeps "named in"
            // out of what is told about them.
            DataSource book = source(kept.kind, "Evolution", path, "");
            book.within = base;
            if (isFile(path)) any |= collector.addFile(std::move(book));
        }
    }
    const std::string local = base + "/mail/local";
    // addStore() returns nothing, so the folder is tested here to know whether `any` may be set.
    if (::stat(local.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        collector.addStore("Evolution", local, "");
        any = true;
    }
    if (!any) collector.nothingIn("Evolution", base, "no address book, calendar, task list or local mail in it");
}

void findKmailSources(SourceCollector& collector) {
    // One Maildir per folder: inbox, outbox, sent-mail, drafts, trash.
    collector.addStore("KMail", collector.environment().dataHome() + "/local-mail", "");
}

}  // namespace device
