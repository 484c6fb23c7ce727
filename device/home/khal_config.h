// khal's configuration: its calendars, each a folder of iCalendar files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct KhalCalendar {
    std::string name;
    std::string path;  // as written, quotes undone
    // "calendar" (a folder), "discover" (a pattern of folders), "birthdays" (a folder of
    // vCards whose birthdays khal shows: no calendar of its own)
    std::string type = "calendar";
};

// The calendars of [calendars], in the order written.
std::vector<KhalCalendar> readKhalConfig(std::string_view text);

}  // namespace device
