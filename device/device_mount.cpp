/*
 * Decides which host folders stand in for the device's data and passes them to the platform's
 * stores. chooseDevice settles the device folder, deviceSources turns it, the overrides and any
 * findings from the home into one DeviceSources, and mountDevice hands that over. Nothing is
 * mounted before that last step, so the earlier results can be looked at first. The bundled
 * folders are found from the running executable's own place, with a path set at build time as the
 * fallback.
 */
#include "device/device_mount.h"

#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/mailstore/message_store_mount.h"
#include "platform/pimstore/pim_store_mount.h"
#include "platform/posix/device_files.h"
#include "platform/shellexec/shell_execute_host.h"

namespace device {

namespace {

// The stores the mail sources make, in their order: a folder of stores (or one given on the
// command line, which may be one store itself) gives what it holds; a store found by name is
// that store.
std::vector<platform::MessageStoreSource> messageStores(const std::vector<MailSource>& mail) {
    std::vector<platform::MessageStoreSource> stores;
    for (const MailSource& source : mail) {
        // An override or the device's own mail folder arrives with an empty name, so it is
        // searched for stores here; a named source without storeFolder goes in as it is.
        if (source.storeFolder || source.name.empty()) {
            std::vector<platform::MessageStoreSource> held = platform::messageStoresIn(source.folder);
            stores.insert(stores.end(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
        } else {
            stores.push_back({source.name, source.folder});
        }
    }
    return stores;
}

}  // namespace

std::string bundledDevice() {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overload gives an empty path on failure instead of throwing, and the build's
    // path is then used. An executable at /usr/bin/quarrix leads to /usr/share/quarrix/device.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = executable.parent_path().parent_path() / "share" / "quarrix" / "device";
        if (fs::is_directory(installed, error)) return installed.string();
    }
    return QUARRIX_SOURCE_DEVICE;
}

DeviceChoice chooseDevice(const CommandLine& commandLine) {
    // An explicit device folder is kept even when overrides or home are given too.
    if (!commandLine.device.empty()) return {commandLine.device, false};
    if (!commandLine.overrides.empty() || commandLine.home) return {};
    return {bundledDevice(), true};
}

std::string subfolderPath(const CommandLine& commandLine, const std::string& device, const std::string& subfolder) {
    if (auto it = commandLine.overrides.find(subfolder); it != commandLine.overrides.end()) return it->second;
    if (device.empty()) return {};
    return (std::filesystem::path(device) / subfolder).string();
}

bool holdsNoSubfolder(const std::string& device) {
    for (const auto& sub : subfolderOptions) {
        // A missing or unreadable entry counts as no folder here, rather than throwing.
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(device) / sub.subfolder, error)) return false;
    }
    return true;
}

std::string bundledManualFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = executable.parent_path().parent_path() / "share" / "quarrix";
        if (fs::is_regular_file(installed / "Quarrix_user_manual.htm", error)) return installed.string();
    }
    return QUARRIX_SOURCE_MANUAL;
}

// Each kind is settled on its own: the override first, then the home's findings, or the device
// folder when there is no home. With home and a contacts override, contacts hold just the
// override's path while the calendar still comes from home.
DeviceSources deviceSources(const CommandLine& commandLine, const std::string& device, const HomeSources* home) {
    DeviceSources sources;
    auto given = [&](const char* subfolder) { return commandLine.overrides.find(subfolder) != commandLine.overrides.end(); };
    auto folders = [&](const char* subfolder, DataKind kind) {
        std::vector<std::string> paths;
        if (home == nullptr || given(subfolder)) {
            if (std::string path = subfolderPath(commandLine, device, subfolder); !path.empty()) paths.push_back(path);
            return paths;
        }
        for (const DataSource& source : home->of(kind)) paths.push_back(source.path);
        return paths;
    };
    sources.files = subfolderPath(commandLine, device, "files");
    // The home replaces the path just computed and leaves out hidden entries; an override for
    // files keeps them shown.
    if (home != nullptr && !given("files")) {
        sources.files = home->home;
        sources.hiddenFilesLeftOut = true;
    }
    sources.contacts = folders("contacts", DataKind::Contacts);
    sources.calendar = folders("calendar", DataKind::Calendar);
    sources.tasks = folders("tasks", DataKind::Tasks);
    // Mail does not go through the folders lambda because each source also carries a name and a
    // flag. The empty name makes messageStores search the folder.
    if (home == nullptr || given("mail")) {
        if (std::string path = subfolderPath(commandLine, device, "mail"); !path.empty())
            sources.mail.push_back({"", path, true});
    } else {
        for (const DataSource& source : home->of(DataKind::Mail))
            sources.mail.push_back({source.storeName, source.path, source.storeFolder});
    }
    return sources;
}

void mountDevice(const DeviceSources& sources) {
    platform::mountDeviceFiles(sources.files, sources.hiddenFilesLeftOut ? platform::HiddenEntries::LeftOut
                                                                         : platform::HiddenEntries::Shown);
    platform::mountPimStore({sources.contacts, sources.calendar, sources.tasks});
    platform::mountMessageStores(messageStores(sources.mail));
    platform::setProgramFolder(bundledManualFolder());
}

}  // namespace device
