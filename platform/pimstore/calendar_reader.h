// Reads one VEVENT or VTODO into an appointment or task record. Only the properties the
// store maps are read, straight from the content lines; libical is asked only about the time
// zones a time names.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/pimstore/calendar_zones.h"
#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// One reader serves a whole search: the time zones it read stay known for the next files.
class CalendarReader {
public:
    // Times convert to the C library's local time as of the last tzset().
    CalendarReader() = default;

    // `component` is the VEVENT or VTODO, `timeZones` the VTIMEZONEs of its file. Every
    // component is an item, however little of it can be read.
    std::optional<PimRecord> readAppointment(const std::string& component, const std::string& timeZones,
                                             const std::u16string& fallbackIdentity);
    std::optional<PimRecord> readTask(const std::string& component, const std::string& timeZones,
                                      const std::u16string& fallbackIdentity);

    // The same for a component the record takes for its own text, with the identity of an
    // item without a UID made only for such an item.
    using IdentityMaker = std::function<std::u16string()>;
    std::optional<PimRecord> readAppointment(std::string&& component, const std::string& timeZones,
                                             const IdentityMaker& fallbackIdentity);
    std::optional<PimRecord> readTask(std::string&& component, const std::string& timeZones,
                                      const IdentityMaker& fallbackIdentity);

private:
    struct Fields;
    Fields read(const std::string& component, const std::string& timeZones);

    CalendarZones zones_;
    std::string unfolded_;
};

}  // namespace platform::pimstore
