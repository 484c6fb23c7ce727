// One item of the store as read from its file: the mapped property texts, its two dates
// and its own text for the viewer.
#pragma once

#include <string>
#include <vector>

#include "platform/time.h"

namespace platform::pimstore {

enum class ItemKind { Contact, Appointment, Task };

struct PimRecord {
    std::u16string identity;
    // Indexed by ContactProperty, AppointmentProperty or TaskProperty.
    std::vector<std::u16string> texts;
    // Appointment start and end, or task start and due date, in device local time.
    bool hasFirstDate = false;
    bool hasSecondDate = false;
    DATE firstDate = 0;
    DATE secondDate = 0;
    // The component as it stands in its file, for the viewer.
    std::string source;
};

}  // namespace platform::pimstore
