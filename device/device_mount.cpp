#include "device/device_mount.h"

#include <filesystem>

#include "platform/posix/device_files.h"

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

std::string subfolderPath(const CommandLine& commandLine, const std::string& device, const std::string& subfolder) {
    if (auto it = commandLine.overrides.find(subfolder); it != commandLine.overrides.end()) return it->second;
    return (std::filesystem::path(device) / subfolder).string();
}

void mountDevice(const CommandLine& commandLine, const std::string& device) {
    platform::mountDeviceFiles(subfolderPath(commandLine, device, "files"));
}

}  // namespace device
