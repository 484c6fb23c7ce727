// When the desktop cannot open a file the program handed on, the person at the device is
// told: a tap that does nothing at all reads as a broken program.
#pragma once

#include <string>

namespace device {

// A line on standard error, and a message box over the top dialog naming the file and the
// reason (an automation run sees the box as the top dialog and ends it like any other).
void reportOpenFailure(const std::string& hostFile, const std::string& reason);

}  // namespace device
