// vdirsyncer's configuration: the storages it keeps as folders of vCard or iCalendar files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct VdirsyncerStorage {
    std::string name;     // "[storage NAME]"
    std::string path;     // as written, quotes undone
    std::string fileext;  // ".vcf", ".ics"
};

// The storages of type "filesystem", in the order written.
std::vector<VdirsyncerStorage> readVdirsyncerConfig(std::string_view text);

}  // namespace device
