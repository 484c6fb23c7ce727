/*
 * Tells of a failed open twice: as an escaped line on standard error, flushed before the box is
 * shown, and as plain text in the box.
 */
#include "device/open_failure.h"

#include <cstdio>

#include "device/host_message.h"
#include "device/host_text.h"
#include "platform/qt/host.h"

namespace device {

void reportOpenFailure(const std::string& hostFile, const std::string& reason) {
    std::fprintf(stderr, "quarrix: cannot open %s: %s\n", escaped(hostFile).c_str(),
                 escaped(reason).c_str());
    std::fflush(stderr);
    showHostMessage(platform::host::topDialog(), "Cannot open " + hostFile + "\n\n" + reason);
}

}  // namespace device
