/*
 * Turns khal's configuration text into a list of calendars, each with a name, path and type.
 */
#include "device/home/khal_config.h"

#include "device/home/ini_text.h"

namespace device {

std::vector<KhalCalendar> readKhalConfig(std::string_view text) {
    std::vector<KhalCalendar> calendars;
    for (const IniValue& value : readIniValues(text)) {
        if (value.sections.size() != 2 || value.sections[0] != "calendars") continue;
        // Values under one heading arrive together, so comparing with the last calendar is enough
        // to group them.
        if (calendars.empty() || calendars.back().name != value.sections[1]) calendars.push_back({value.sections[1], {}, "calendar"});
        if (value.key == "path") calendars.back().path = configObjValue(value.value);
        if (value.key == "type") calendars.back().type = configObjValue(value.value);
    }
    // Runs after the loop, since a path may follow other keys.
    std::erase_if(calendars, [](const KhalCalendar& calendar) { return calendar.path.empty(); });
    return calendars;
}

}  // namespace device
