// Reads one VEVENT or VTODO into an appointment or task record.
#pragma once

#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <QTimeZone>
#include <optional>
#include <string>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// One reader serves a whole folder: making the iCalendar parser anew for every component
// costs as much as parsing a small one.
class CalendarReader {
public:
    // local: the system's time zone, for the times that name none.
    explicit CalendarReader(const QTimeZone& local) : local_(local) {}

    // `component` is the VEVENT or VTODO, `timeZones` the VTIMEZONEs of its file. Null when
    // it does not parse.
    std::optional<PimRecord> readAppointment(const std::string& component, const std::string& timeZones,
                                             const std::u16string& fallbackIdentity);
    std::optional<PimRecord> readTask(const std::string& component, const std::string& timeZones,
                                      const std::u16string& fallbackIdentity);

private:
    KCalendarCore::MemoryCalendar::Ptr parseAlone(const std::string& component, const std::string& timeZones);

    const QTimeZone local_;
    KCalendarCore::ICalFormat format_;
};

}  // namespace platform::pimstore
