// Set-up of the personal-information store by the device host.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Where the device's contacts, calendar (events) and tasks (to-dos) are read from, each kind
// from its sources in this order. A source is a folder, walked for the files of its kind
// (*.vcf; *.ics) and the address books or calendars other programs keep in SQLite databases
// (*.sqlite, *.db), or a single such file. A source that does not exist reads as empty.
struct PimSources {
    std::vector<std::string> contacts;
    std::vector<std::string> calendar;
    std::vector<std::string> tasks;
};

// Until this is called the store cannot be logged on to. Calling it again drops everything
// read so far.
void mountPimStore(const PimSources& sources);

// Receives what Display would show: KIND is "contact", "appointment" or "task", identity
// the item's identity in UTF-8. Set while the host runs headless or under automation; an
// empty function restores the viewer dialog.
using ItemDisplayHandler = std::function<void(const char* kind, const std::string& identity)>;
void setItemDisplayHandler(ItemDisplayHandler handler);

}  // namespace platform
