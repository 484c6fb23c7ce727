// Host side of the device's message stores: which host folder is the device's mail folder.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Every subfolder of mailDir becomes a store; until this is called there is no store.
// Sessions opened earlier keep the folder they started with.
void mountMessageStores(const std::string& mailDir);

// Told, with the host path it was last known by, when a message a search listed is in neither
// new/ nor cur/ of its folder under its unique name when its body is read (deleted since): its
// body is then empty. The host, which owns the error output, says so there; until a handler is
// set nothing is told.
void setMessageGoneHandler(std::function<void(const std::string& hostPath)> handler);

}  // namespace platform
