// Set-up of the personal-information store by the device host.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The host folders that hold the device's contacts (*.vcf), calendar (*.ics, events) and
// tasks (*.ics, to-dos). A folder that does not exist reads as empty. Until this is called
// the store cannot be logged on to. Calling it again drops everything read so far.
void mountPimStore(const std::string& contactsDir, const std::string& calendarDir,
                   const std::string& tasksDir);

// Receives what Display would show: KIND is "contact", "appointment" or "task", identity
// the item's identity in UTF-8. Set while the host runs headless or under automation; an
// empty function restores the viewer dialog.
using ItemDisplayHandler = std::function<void(const char* kind, const std::string& identity)>;
void setItemDisplayHandler(ItemDisplayHandler handler);

}  // namespace platform
