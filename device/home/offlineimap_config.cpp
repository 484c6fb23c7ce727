/*
 * Gathers each "Repository NAME" section with a note of whether it is a Maildir, then returns only
 * the usable ones.
 */
#include "device/home/offlineimap_config.h"

#include "device/home/ini_text.h"
#include "platform/linux/ascii_text.h"

namespace device {

std::vector<OfflineimapRepository> readOfflineimapConfig(std::string_view text) {
    using platform::linux_host::equalsIgnoringCase;
    // Holds the type beside the repository, which has no field for it.
    struct Section {
        OfflineimapRepository repository;
        bool maildir = false;
    };
    std::vector<Section> sections;
    for (const IniValue& value : readIniValues(text)) {
        if (value.sections.size() != 1 || !value.sections[0].starts_with("Repository ")) continue;
        // 11 is the length of "Repository " with its space: "Repository Local" gives "Local".
        const std::string name = value.sections[0].substr(11);
        if (sections.empty() || sections.back().repository.name != name) sections.push_back({{name, {}}, false});
        // configparser reads keys in any letter case.
        if (equalsIgnoringCase(value.key, "type")) sections.back().maildir = equalsIgnoringCase(value.value, "Maildir");
        if (equalsIgnoringCase(value.key, "localfolders")) sections.back().repository.localfolders = value.value;
    }
    // Chosen only after all values are read, since type may follow localfolders.
    std::vector<OfflineimapRepository> repositories;
    for (Section& section : sections)
        if (section.maildir && !section.repository.localfolders.empty())
            repositories.push_back(std::move(section.repository));
    return repositories;
}

}  // namespace device
