// `quarrix --check`: what the host sees on the mounted device, without opening a window, so
// that someone pointing the program at their own folders can tell at once whether it reads
// what they meant.
#pragma once

#include <string>

#include "device/device_mount.h"
#include "device/home/home_sources.h"

namespace device {

struct CheckReport {
    std::string text;
    bool foundSomething = false;  // any file, contact, event, task or message
};

// The device must be mounted already from these sources (the item counts come from the stores
// themselves). With home, the report begins with the account of the look for its data (every
// source by program, every place that gave nothing); else with the device folder.
CheckReport checkDevice(const DeviceSources& sources, const std::string& device, const HomeSources* home);

}  // namespace device
