#include "device/home/home_sources.h"

#include "device/home/home_programs.h"

namespace device {

namespace {

// The folders people and their tools keep data in without any configuration.
void findHomeFolderSources(SourceCollector& collector) {
    const std::string& home = collector.environment().home;
    collector.addFolder(source(DataKind::Contacts, kHomeFolders, home + "/.contacts", ""));
    collector.addCalendarFolder(kHomeFolders, home + "/.calendars", "");
    collector.addStore(kHomeFolders, home + "/Maildir", "");
    // Each account's folder a store: mbsync's, offlineimap's, mu's and notmuch's layouts.
    collector.addStore(kHomeFolders, home + "/Mail", "", true);
    collector.addStore(kHomeFolders, home + "/.mail", "", true);
}

}  // namespace

HomeSources findHomeSources(const HomeEnvironment& environment) {
    SourceCollector collector(environment);
    // The programs' own configuration first: a folder they name is told under their name.
    for (auto find : {findVdirsyncerSources, findKhardSources, findKhalSources, findTodomanSources, findMbsyncSources,
                      findOfflineimapSources, findNotmuchSources, findThunderbirdSources, findEvolutionSources,
                      findKmailSources, findHomeFolderSources})
        find(collector);
    return collector.finish();
}

}  // namespace device
