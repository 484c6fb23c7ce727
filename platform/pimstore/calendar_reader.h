// Reads one VEVENT or VTODO into an appointment or task record.
#pragma once

#include <optional>
#include <string>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// `component` is the VEVENT or VTODO, `timeZones` the VTIMEZONEs of its file. Null when
// it does not parse.
std::optional<PimRecord> readAppointment(const std::string& component, const std::string& timeZones,
                                         const std::u16string& fallbackIdentity);
std::optional<PimRecord> readTask(const std::string& component, const std::string& timeZones,
                                  const std::u16string& fallbackIdentity);

}  // namespace platform::pimstore
