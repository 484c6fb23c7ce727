// Mounting a device directory: which host folder each store of the device reads.
#pragma once

#include <string>
#include <vector>

#include "device/command_line.h"
#include "device/home/home_sources.h"

namespace device {

// The bundled sample device: installed beside the program, or the source tree's for a build.
std::string bundledDevice();

// Where the user manual is: installed beside the program, or the source tree's for a build.
std::string bundledManualFolder();

// The device folder the host mounts. Someone who names any folder of their own means to see
// their own data, so the sample stands in only when the command line names no data at all;
// folders given one by one without --device are the whole device (folder stays empty).
struct DeviceChoice {
    std::string folder;
    bool sample = false;
};
DeviceChoice chooseDevice(const CommandLine& commandLine);

// The host folder of a subfolder: its override, else DIR/subfolder; empty (no folder, read
// as empty) when there is neither.
std::string subfolderPath(const CommandLine& commandLine, const std::string& device, const std::string& subfolder);

// True when the folder holds none of files/, contacts/, calendar/, tasks/ and mail/: most
// likely a folder of documents given where the device folder was meant.
bool holdsNoSubfolder(const std::string& device);

// A folder given for the device's mail: one store, or a folder whose subfolders are stores
// (unless it is one store itself).
struct MailSource {
    std::string name;
    std::string folder;
    bool storeFolder = false;
};

// Where each kind of the device's data is read from.
struct DeviceSources {
    std::string files;  // the host folder that is the device's "\"; empty: none
    bool hiddenFilesLeftOut = false;
    std::vector<std::string> contacts, calendar, tasks;  // folders, or single address book or calendar files
    std::vector<MailSource> mail;
};

// The device folder's subfolders, each replaced by its own option when given; with --home
// (home not null), what was found there instead of the device folder's.
DeviceSources deviceSources(const CommandLine& commandLine, const std::string& device, const HomeSources* home);

// Hands each store its sources.
void mountDevice(const DeviceSources& sources);

}  // namespace device
