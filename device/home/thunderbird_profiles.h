// Thunderbird's profiles.ini: where each profile's folder is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct ThunderbirdProfile {
    std::string name;
    std::string path;       // as written
    bool relative = false;  // IsRelative=1: the path is relative to the folder of profiles.ini
};

// Every [ProfileN] section that has a Path, in the order written.
std::vector<ThunderbirdProfile> readThunderbirdProfiles(std::string_view text);

}  // namespace device
