#include "device/device_mount.h"

#include <filesystem>

#include "platform/mailstore/message_store_mount.h"
#include "platform/pimstore/pim_store_mount.h"
#include "platform/posix/device_files.h"
#include "platform/shellexec/shell_execute_host.h"

namespace device {

std::string bundledDevice() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = executable.parent_path().parent_path() / "share" / "quarrix" / "device";
        if (fs::is_directory(installed, error)) return installed.string();
    }
    return QUARRIX_SOURCE_DEVICE;
}

DeviceChoice chooseDevice(const CommandLine& commandLine) {
    if (!commandLine.device.empty()) return {commandLine.device, false};
    if (!commandLine.overrides.empty()) return {};
    return {bundledDevice(), true};
}

std::string subfolderPath(const CommandLine& commandLine, const std::string& device, const std::string& subfolder) {
    if (auto it = commandLine.overrides.find(subfolder); it != commandLine.overrides.end()) return it->second;
    if (device.empty()) return {};
    return (std::filesystem::path(device) / subfolder).string();
}

bool holdsNoSubfolder(const std::string& device) {
    for (const auto& sub : subfolderOptions) {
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

void mountDevice(const CommandLine& commandLine, const std::string& device) {
    auto folder = [&](const char* subfolder) { return subfolderPath(commandLine, device, subfolder); };
    platform::mountDeviceFiles(folder("files"));
    platform::mountPimStore({{folder("contacts")}, {folder("calendar")}, {folder("tasks")}});
    platform::mountMessageStores(folder("mail"));
    platform::setProgramFolder(bundledManualFolder());
}

}  // namespace device
