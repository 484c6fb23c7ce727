/*
 * Folds the flat list from readIniValues into profiles: a change of section name starts a new
 * profile, and the keys that follow fill the last one.
 */
#include "device/home/thunderbird_profiles.h"

#include "device/home/ini_text.h"

namespace device {

std::vector<ThunderbirdProfile> readThunderbirdProfiles(std::string_view text) {
    std::vector<ThunderbirdProfile> profiles;
    std::string section;
    for (const IniValue& value : readIniValues(text)) {
        if (value.sections.size() != 1 || !value.sections[0].starts_with("Profile")) continue;
        if (profiles.empty() || section != value.sections[0]) {
            section = value.sections[0];
            profiles.push_back({});
        }
        if (value.key == "Name") profiles.back().name = value.value;
        if (value.key == "Path") profiles.back().path = value.value;
        if (value.key == "IsRelative") profiles.back().relative = value.value == "1";
    }
    // Path may come after the other keys, so its absence is known only once all values are read.
    std::erase_if(profiles, [](const ThunderbirdProfile& profile) { return profile.path.empty(); });
    return profiles;
}

}  // namespace device
