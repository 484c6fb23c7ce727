// Mounting a device directory: which host folder each store of the device reads.
#pragma once

#include <string>

#include "device/command_line.h"

namespace device {

// The bundled sample device: installed beside the program, or the source tree's for a build.
std::string bundledDevice();

// Where the user manual is: installed beside the program, or the source tree's for a build.
std::string bundledManualFolder();

// The host folder of a subfolder: its override, else DIR/subfolder.
std::string subfolderPath(const CommandLine& commandLine, const std::string& device, const std::string& subfolder);

// Hands each store its host folder.
void mountDevice(const CommandLine& commandLine, const std::string& device);

}  // namespace device
