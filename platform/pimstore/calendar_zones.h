// The time zones that calendar files name, and the conversion of their times to the
// device's local time. A zone is the system's zone of that TZID when the system knows the
// name, else the file's own VTIMEZONE of that TZID; a TZID that is neither leaves the time as
// written. Names are compared without the blanks around them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/pimstore/calendar_values.h"
#include "platform/time.h"

namespace platform::pimstore {

class CalendarZones {
public:
    CalendarZones();
    ~CalendarZones();
    CalendarZones(const CalendarZones&) = delete;
    CalendarZones& operator=(const CalendarZones&) = delete;

    // The VTIMEZONEs of the file whose components come next. Read only when a time names a
    // zone; files that repeat the same VTIMEZONE (one event a file) share what was read.
    void useFileZones(const std::string& timeZones);

    // `time` as a store date in device local time (the C library's, as of the last tzset()):
    // UTC and zoned times converted, floating times and dates kept as written. False when it
    // has no place on the store's calendar.
    bool toStoreDate(const WrittenTime& time, std::string_view tzid, DATE& out);

    // `time` moved by whole days in its own zone (the same wall time), then by seconds.
    WrittenTime addDuration(const WrittenTime& time, std::string_view tzid, const Duration& duration);

private:
    struct Zone;
    // Null when no zone of that name is known: the time is then read as written.
    Zone* find(std::string_view tzid);
    // Seconds since 1970 of a wall time in a zone.
    int64_t toEpoch(const WrittenTime& time, Zone* zone);
    // The zone's offset from UTC, in seconds, at a point in time (seconds since 1970).
    static int offsetAt(Zone* zone, int64_t seconds);
    WrittenTime fromEpoch(int64_t seconds, Zone* zone, const WrittenTime& like);

    std::string fileZones_;
    bool fileZonesRead_ = false;
    std::unordered_map<std::string, Zone*> byTzid_;  // this file's names, to the zones below
    // Every VTIMEZONE read, by its text, and every system zone looked up, by its name.
    std::unordered_map<std::string, std::unique_ptr<Zone>> fromFiles_;
    std::unordered_map<std::string, std::unique_ptr<Zone>> fromSystem_;
};

}  // namespace platform::pimstore
