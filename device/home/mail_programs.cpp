// The Maildirs that mbsync and offlineimap fill and notmuch indexes, as their configuration
// files name them.
#include "device/home/home_programs.h"
#include "device/home/mbsync_config.h"
#include "device/home/notmuch_config.h"
#include "device/home/offlineimap_config.h"
#include "platform/linux/ascii_text.h"

namespace device {

namespace {

using platform::linux_host::equalsIgnoringCase;

// Whether the Inbox is the store's own INBOX folder, which the store reads as its Inbox.
bool inboxInStore(const std::string& inbox, const std::string& store) {
    // With the store "/home/u/Mail", the Inbox "/home/u/Mail/inbox" has its last slash at 12, the
    // store's length, and its last part matches in any letter case: true.
    // "/home/u/Mail/work/INBOX" has it at 17 and is false.
    const std::size_t slash = inbox.rfind('/');
    return slash != std::string::npos && inbox.compare(0, slash, store) == 0 && slash == store.size() &&
           equalsIgnoringCase(inbox.substr(slash + 1), "INBOX");
}

}  // namespace

// Adds one or two mail stores for each Maildir store of the first configuration file found: its
// Path and, where it lies elsewhere, its Inbox.
void findMbsyncSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config =
        collector.firstConfig("mbsync", {environment.configHome() + "/isyncrc", environment.home + "/.mbsyncrc"});
    // firstConfig() has already told the collector why there is nothing to read.
    if (!config) return;
    const std::vector<MbsyncMaildirStore> stores = readMbsyncConfig(config->text);
    if (stores.empty()) collector.nothingIn("mbsync", config->path, "names no Maildir store");
    for (const MbsyncMaildirStore& store : stores) {
        // Worked out before Path is looked at, since both branches below need it. A store without
        // an Inbox line falls back to mbsync's own default.
        const std::string inbox = environment.expand(store.inbox.value_or("~/Maildir"), environment.home);
        // Maildir++ keeps every folder inside the Inbox, as dot folders: the Inbox is the store.
        if (!store.path || equalsIgnoringCase(store.subFolders, "Maildir++")) {
            collector.addStore("mbsync", inbox, config->path);
            continue;
        }
        const std::string path = environment.expand(*store.path, environment.home);
        collector.addStore("mbsync", path, config->path);
        // Without this test an Inbox inside the store would be read twice. finish() would not
        // catch it, as it takes out a mail store only when a folder of stores holds it, and this
        // one is added as a single store.
        if (!inboxInStore(inbox, path)) collector.addStore("mbsync", inbox, config->path);
    }
}

// Each repository is one store. The reader has already left out those of another type or without
// localfolders, so an empty list means that none can be used.
void findOfflineimapSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    const auto config = collector.firstConfig(
        "offlineimap", {environment.configHome() + "/offlineimap/config", environment.home + "/.offlineimaprc"});
    if (!config) return;
    const std::vector<OfflineimapRepository> repositories = readOfflineimapConfig(config->text);
    if (repositories.empty()) collector.nothingIn("offlineimap", config->path, "names no Maildir repository");
    for (const OfflineimapRepository& repository : repositories)
        collector.addStore("offlineimap", environment.expand(repository.localfolders, environment.home), config->path);
}

void findNotmuchSources(SourceCollector& collector) {
    const HomeEnvironment& environment = collector.environment();
    // An empty answer stands for a variable that names no file.
    const std::string named = environment.variable("NOTMUCH_CONFIG");
    // A file named by the variable is the only one tried: if it is missing, that is told and the
    // usual places are not used in its stead.
    const auto config = collector.firstConfig(
        "notmuch", named.empty() ? std::vector<std::string>{environment.configHome() + "/notmuch/default/config",
                                                            environment.home + "/.notmuch-config"}
                                 : std::vector<std::string>{environment.expand(named, environment.home)});
    if (!config) return;
    // None is told apart from a path here, so that expand() is not given an empty root, and the
    // home itself is not taken for the mail.
    const std::optional<std::string> root = readNotmuchMailRoot(config->text);
    if (!root) {
        collector.nothingIn("notmuch", config->path, "names no mail root or database path");
        return;
    }
    // The last argument marks a folder of stores. finish() looks up the stores in it and takes out
    // those that mbsync or offlineimap name as well, adding their names to this source.
    collector.addStore("notmuch", environment.expand(*root, environment.home), config->path, true);
}

}  // namespace device
