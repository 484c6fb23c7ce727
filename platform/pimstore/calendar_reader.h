// Reads one VEVENT or VTODO into an appointment or task record.
#pragma once

#include <QTimeZone>
#include <optional>
#include <string>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// `component` is the VEVENT or VTODO, `timeZones` the VTIMEZONEs of its file, `local` the
// system's time zone. Null when it does not parse.
std::optional<PimRecord> readAppointment(const std::string& component, const std::string& timeZones,
                                         const std::u16string& fallbackIdentity, const QTimeZone& local);
std::optional<PimRecord> readTask(const std::string& component, const std::string& timeZones,
                                  const std::u16string& fallbackIdentity, const QTimeZone& local);

}  // namespace platform::pimstore
