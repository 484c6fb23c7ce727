// The display handler the device host set, shared by the viewer and the mount.
#pragma once

#include "platform/pimstore/pim_store_mount.h"

namespace platform::pimstore {

ItemDisplayHandler& displayHandler();

}  // namespace platform::pimstore
