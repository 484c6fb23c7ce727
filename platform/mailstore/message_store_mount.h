// Host side of the device's message stores: which host folder is the device's mail folder.
#pragma once

#include <string>

namespace platform {

// Every subfolder of mailDir becomes a store; until this is called there is no store.
// Sessions opened earlier keep the folder they started with.
void mountMessageStores(const std::string& mailDir);

}  // namespace platform
