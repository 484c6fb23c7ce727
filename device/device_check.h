// `quarrix --check`: what the host sees on the mounted device, without opening a window, so
// that someone pointing the program at their own folders can tell at once whether it reads
// what they meant.
#pragma once

#include <string>

#include "device/command_line.h"

namespace device {

struct CheckReport {
    std::string text;
    bool foundSomething = false;  // any file, contact, event, task or message
};

// The device must be mounted already (the item counts come from the stores themselves).
CheckReport checkDevice(const CommandLine& commandLine, const std::string& device);

}  // namespace device
