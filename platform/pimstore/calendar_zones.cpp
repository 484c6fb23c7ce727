#include "platform/pimstore/calendar_zones.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "platform/linux/civil_date.h"
#include "platform/pimstore/component_chunks.h"

namespace platform::pimstore {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A file that names more different zones than this is read with its own zones only.
constexpr std::size_t kKeptFileZones = 256;

// The days of 30 December 1899, day zero of the store's dates, since 1970.
constexpr int64_t kStoreEpochDays = linux_host::daysFromCivil(1899, 12, 30);

int64_t wallSeconds(const WrittenTime& time) {
    return linux_host::daysFromCivil(time.year, time.month, time.day) * kSecondsPerDay + time.hour * 3600 +
           time.minute * 60 + time.second;
}

WrittenTime fromWallSeconds(int64_t seconds, const WrittenTime& like) {
    WrittenTime time = like;
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const linux_host::CivilDate date = linux_host::civilFromDays(days);
    time.year = static_cast<int>(date.year);
    time.month = date.month;
    time.day = date.day;
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

// libical's parser takes time that grows with the square of a line's length: a zone's lines are
// folded to this width before it reads them (a reader unfolds them to the same lines).
constexpr std::size_t kFoldWidth = 4096;

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentOwner = std::unique_ptr<icalcomponent, ComponentFree>;

// The years libical converts between zones without trouble, and the store holds.
bool convertible(const WrittenTime& time) { return time.year >= 100 && time.year <= 9999; }

// The time as it is written, as a wall time of libical's, for it to convert between zones.
icaltimetype icalWallTime(const WrittenTime& time) {
    icaltimetype wall = icaltime_null_time();
    wall.year = time.year;
    wall.month = time.month;
    wall.day = time.day;
    wall.hour = time.hour;
    wall.minute = time.minute;
    wall.second = time.second;
    return wall;
}

// A wall time of libical's, with the kind of time (date only, UTC) of `like`.
WrittenTime writtenTime(const icaltimetype& wall, WrittenTime like) {
    like.year = wall.year;
    like.month = wall.month;
    like.day = wall.day;
    like.hour = wall.hour;
    like.minute = wall.minute;
    like.second = wall.second;
    return like;
}

}  // namespace

struct CalendarZones::Zone {
    icaltimezone* zone = nullptr;
    bool owned = false;  // read from a file; the system's zones belong to libical
    Zone() = default;
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    ~Zone() {
        if (owned) icaltimezone_free(zone, 1);
    }
};

CalendarZones::CalendarZones() = default;
CalendarZones::~CalendarZones() = default;

void CalendarZones::useFileZones(const std::string& timeZones) {
    if (fileZonesRead_ && timeZones == fileZones_) return;
    fileZones_ = timeZones;
    fileZonesRead_ = false;
    byTzid_.clear();
}

CalendarZones::Zone* CalendarZones::find(std::string_view tzid) {
    // Blanks around a zone's name are no part of it: writers leave them in the TZID parameter,
    // libical strips those at a VTIMEZONE's line end, and no zone is named with them.
    tzid = trimmedValue(tzid);
    if (tzid.empty()) return nullptr;
    // A name the system knows means the system's zone: it knows every change of the zone's
    // rules, where the file's copy may hold only some, or none (older calendar programs wrote
    // VTIMEZONEs without a single onset).
    auto known = fromSystem_.find(std::string(tzid));
    if (known == fromSystem_.end()) {
        auto zone = std::make_unique<Zone>();
        zone->zone = icaltimezone_get_builtin_timezone(std::string(tzid).c_str());
        known = fromSystem_.emplace(std::string(tzid), std::move(zone)).first;
    }
    if (known->second->zone != nullptr) return known->second.get();

    if (!fileZonesRead_) {
        fileZonesRead_ = true;
        if (fromFiles_.size() > kKeptFileZones) fromFiles_.clear();
        for (std::string& text : splitComponents(fileZones_, "VTIMEZONE")) {
            auto read = fromFiles_.find(text);
            if (read == fromFiles_.end()) {
                auto zone = std::make_unique<Zone>();
                ComponentOwner component(icalparser_parse_string(foldLongLines(text, kFoldWidth).c_str()));
                if (component != nullptr && icalcomponent_isa(component.get()) == ICAL_VTIMEZONE_COMPONENT &&
                    icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY) != nullptr) {
                    zone->zone = icaltimezone_new();
                    zone->owned = true;
                    // The zone takes the component only when it accepts it; a refused one
                    // stays with its owner here.
                    if (icaltimezone_set_component(zone->zone, component.get()) != 0) {
                        component.release();
                    } else {
                        icaltimezone_free(zone->zone, 1);
                        zone->zone = nullptr;
                        zone->owned = false;
                    }
                }
                read = fromFiles_.emplace(std::move(text), std::move(zone)).first;
            }
            if (read->second->zone == nullptr) continue;
            const char* name = icaltimezone_get_tzid(read->second->zone);
            // A name defined twice means its later definition, as a reader that keeps one
            // zone a name and reads the file in order takes it.
            if (name != nullptr) byTzid_[std::string(trimmedValue(name))] = read->second.get();
        }
    }
    const auto own = byTzid_.find(std::string(tzid));
    return own != byTzid_.end() ? own->second : nullptr;
}

int64_t CalendarZones::toEpoch(const WrittenTime& time, Zone* zone) {
    // A wall time that a change of the zone's offset repeats is its first occurrence, and one
    // that the change skips is read with the offset in effect before it (RFC 5545); libical's
    // own conversion takes the offset after the change for both. The offsets around a wall
    // time are those a day before and after it.
    const int64_t written = wallSeconds(time);
    const int offsets[] = {offsetAt(zone, written - kSecondsPerDay), offsetAt(zone, written),
                           offsetAt(zone, written + kSecondsPerDay)};
    std::optional<int64_t> first;
    int largest = offsets[0];
    for (const int offset : offsets) {
        largest = std::max(largest, offset);
        const int64_t reading = written - offset;
        if (offsetAt(zone, reading) == offset && (!first || reading < *first)) first = reading;
    }
    // Skipped: the earliest reading falls before the change, where the offset before it holds.
    return first ? *first : written - offsetAt(zone, written - largest);
}

int CalendarZones::offsetAt(Zone* zone, int64_t seconds) {
    icaltimetype utc = icalWallTime(fromWallSeconds(seconds, WrittenTime{}));
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone->zone, &utc, &daylight);
}

WrittenTime CalendarZones::fromEpoch(int64_t seconds, Zone* zone, const WrittenTime& like) {
    icaltimetype wall = icalWallTime(fromWallSeconds(seconds, like));
    icaltimezone_convert_time(&wall, icaltimezone_get_utc_timezone(), zone->zone);
    return writtenTime(wall, like);
}

bool CalendarZones::toStoreDate(const WrittenTime& time, std::string_view tzid, DATE& out) {
    WrittenTime local = time;
    if (!time.dateOnly) {
        Zone* zone = time.utc ? nullptr : find(tzid);
        if (time.utc || zone != nullptr) {
            if (!convertible(time)) return false;
            const std::time_t clock = static_cast<std::time_t>(time.utc ? wallSeconds(time) : toEpoch(time, zone));
            std::tm parts{};
            if (localtime_r(&clock, &parts) == nullptr) return false;
            local = WrittenTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                parts.tm_min,         parts.tm_sec,     false,         false};
        }
    }
    const int64_t days = linux_host::daysFromCivil(local.year, local.month, local.day) - kStoreEpochDays;
    const double fraction = static_cast<double>(local.hour * 3600 + local.minute * 60 + local.second) /
                            static_cast<double>(kSecondsPerDay);
    // Before day zero the fraction still counts forward from the start of the day, so it is
    // added to the magnitude: -1.25 is 29 December 1899, 06:00.
    out = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

WrittenTime CalendarZones::addDuration(const WrittenTime& time, std::string_view tzid, const Duration& duration) {
    // Days are counted on the calendar: the same wall time, whatever a change of the
    // zone's offset does in between.
    WrittenTime moved = fromWallSeconds(wallSeconds(time) + duration.days * kSecondsPerDay, time);
    if (duration.seconds == 0) return moved;
    Zone* zone = time.dateOnly || time.utc ? nullptr : find(tzid);
    if (zone == nullptr || !convertible(moved)) return fromWallSeconds(wallSeconds(moved) + duration.seconds, moved);
    return fromEpoch(toEpoch(moved, zone) + duration.seconds, zone, moved);
}

}  // namespace platform::pimstore
