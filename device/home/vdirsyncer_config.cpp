/*
 * Gathers the values of each storage section in a temporary record, then hands on those whose type
 * is filesystem and which have a path. Both tests wait until all values are read, because the keys
 * may come in any order.
 */
#include "device/home/vdirsyncer_config.h"

#include "device/home/ini_text.h"

namespace device {

std::vector<VdirsyncerStorage> readVdirsyncerConfig(std::string_view text) {
    struct Section {
        VdirsyncerStorage storage;
        bool filesystem = false;
    };
    std::vector<Section> sections;
    for (const IniValue& value : readIniValues(text)) {
        if (value.sections.size() != 1 || !value.sections[0].starts_with("storage ")) continue;
        // Cuts the eight characters of the prefix: "storage work" gives work.
        const std::string name = value.sections[0].substr(8);
        if (sections.empty() || sections.back().storage.name != name) sections.push_back({{name, {}, {}}, false});
        Section& section = sections.back();
        const std::string written = jsonTextValue(value.value);
        if (value.key == "type") section.filesystem = written == "filesystem";
        if (value.key == "path") section.storage.path = written;
        if (value.key == "fileext") section.storage.fileext = written;
    }
    std::vector<VdirsyncerStorage> storages;
    for (Section& section : sections)
        if (section.filesystem && !section.storage.path.empty()) storages.push_back(std::move(section.storage));
    return storages;
}

}  // namespace device
