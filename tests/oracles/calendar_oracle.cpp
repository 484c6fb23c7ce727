#include "tests/oracles/calendar_oracle.h"

#include <libical/ical.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/pim.h"
#include "platform/pimstore/component_chunks.h"

namespace testing_support {

namespace {

using platform::AppointmentProperty;
using platform::TaskProperty;

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentOwner = std::unique_ptr<icalcomponent, ComponentFree>;

struct ZoneFree {
    void operator()(icaltimezone* zone) const { icaltimezone_free(zone, 1); }
};
using ZoneOwner = std::unique_ptr<icaltimezone, ZoneFree>;

std::u16string fromUtf8(std::string_view text) {
    const QString converted = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(converted.utf16()), static_cast<std::size_t>(converted.size()));
}

// Blanks a writer leaves around a text are no part of it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A zone's name without the white space around it, which names no zone.
std::string zoneName(std::string_view name) {
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    return std::string(name);
}

std::string_view textOf(const char* text) { return text == nullptr ? std::string_view() : std::string_view(text); }

// The first property of a kind, or null.
icalproperty* first(icalcomponent* component, icalproperty_kind kind) {
    return icalcomponent_get_first_property(component, kind);
}

}  // namespace

struct LibicalZones::Zones {
    explicit Zones(const std::string& timeZones) {
        // Cut as the store cuts them: the cutting is not what is compared.
        for (const std::string& text : platform::pimstore::splitComponents(timeZones, "VTIMEZONE")) {
            const ComponentOwner zone(icalparser_parse_string(text.c_str()));
            if (zone == nullptr || icalcomponent_isa(zone.get()) != ICAL_VTIMEZONE_COMPONENT) continue;
            icalproperty* tzid = first(zone.get(), ICAL_TZID_PROPERTY);
            if (tzid == nullptr) continue;
            ZoneOwner owned(icaltimezone_new());
            if (icaltimezone_set_component(owned.get(), icalcomponent_new_clone(zone.get())) == 0) continue;
            zones_.emplace_back(zoneName(textOf(icalproperty_get_tzid(tzid))), std::move(owned));
        }
    }

    icaltimezone* find(std::string_view name) const {
        for (auto at = zones_.rbegin(); at != zones_.rend(); ++at) {
            if (at->first == name) return at->second.get();
        }
        return nullptr;
    }

    std::vector<std::pair<std::string, ZoneOwner>> zones_;
};

LibicalZones::LibicalZones(const std::string& timeZones) : zones_(std::make_unique<Zones>(timeZones)) {}
LibicalZones::~LibicalZones() = default;

namespace {

using FileZones = LibicalZones::Zones;

// A time as the store holds it: a wall time kept as written, or a point in time.
struct ReadTime {
    icaltimetype wall;          // as written
    icaltimezone* zone = nullptr;  // the zone it is in; null when floating, a date, or UTC
    bool utc = false;
};

// The zone a TZID names: the system's zone of that name when the system knows it, else the
// file's own definition; names compared without the white space around them.
icaltimezone* zoneNamed(std::string_view tzid, const FileZones& fileZones) {
    const std::string name = zoneName(tzid);
    if (name.empty()) return nullptr;
    if (icaltimezone* system = icaltimezone_get_builtin_timezone(name.c_str())) return system;
    return fileZones.find(name);
}

std::optional<ReadTime> readTime(icalproperty* property, const FileZones& zones) {
    if (property == nullptr) return std::nullopt;
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr || (icalvalue_isa(value) != ICAL_DATE_VALUE && icalvalue_isa(value) != ICAL_DATETIME_VALUE))
        return std::nullopt;
    const icaltimetype time = icalvalue_get_datetime(value);
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
    ReadTime read{time};
    read.utc = icaltime_is_utc(time) != 0;
    if (!time.is_date && !read.utc) {
        if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
            read.zone = zoneNamed(textOf(icalparameter_get_tzid(tzid)), zones);
    }
    read.wall.zone = nullptr;
    return read;
}

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

sys_days dayOf(int year, int month, int day) {
    return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))));
}

// A wall time moved by whole days on the calendar.
icaltimetype addDays(icaltimetype wall, long long count) {
    const year_month_day moved(dayOf(wall.year, wall.month, wall.day) + days(count));
    wall.year = static_cast<int>(moved.year());
    wall.month = static_cast<int>(static_cast<unsigned>(moved.month()));
    wall.day = static_cast<int>(static_cast<unsigned>(moved.day()));
    return wall;
}

// A wall time moved by seconds on the clock face.
icaltimetype addWallSeconds(icaltimetype wall, long long seconds) {
    const long long since = (dayOf(wall.year, wall.month, wall.day).time_since_epoch().count()) * 86400LL +
                            wall.hour * 3600 + wall.minute * 60 + wall.second + seconds;
    long long dayCount = since / 86400;
    long long rest = since % 86400;
    if (rest < 0) {
        rest += 86400;
        --dayCount;
    }
    const year_month_day day{sys_days(days(dayCount))};
    wall.year = static_cast<int>(day.year());
    wall.month = static_cast<int>(static_cast<unsigned>(day.month()));
    wall.day = static_cast<int>(static_cast<unsigned>(day.day()));
    wall.hour = static_cast<int>(rest / 3600);
    wall.minute = static_cast<int>(rest / 60 % 60);
    wall.second = static_cast<int>(rest % 60);
    return wall;
}

// A wall time as seconds since 1970, as if it were UTC.
long long wallSeconds(const icaltimetype& wall) {
    return (dayOf(wall.year, wall.month, wall.day) - dayOf(1970, 1, 1)).count() * 86400LL + wall.hour * 3600 +
           wall.minute * 60 + wall.second;
}

// The zone's offset from UTC at a point in time (seconds since 1970).
int offsetAt(icaltimezone* zone, long long instant) {
    icaltimetype utc = icaltime_null_time();
    utc.year = 1970;
    utc.month = 1;
    utc.day = 1;
    utc = addWallSeconds(utc, instant);
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &daylight);
}

// A wall time in a zone as a point in time, as RFC 5545 reads it: of the points with that
// wall time the first, and a wall time the zone skips with the offset in effect before the
// skip. (libical's own conversion takes the offset after a change for both.) The offsets
// are those the zone has within a day of the wall time, looked at every three hours.
time_t instantOf(const icaltimetype& wall, icaltimezone* zone) {
    const long long asUtc = wallSeconds(wall);
    std::vector<int> offsets;
    for (long long at = asUtc - 86400; at <= asUtc + 86400; at += 3 * 3600) offsets.push_back(offsetAt(zone, at));
    std::optional<long long> first;
    for (const int offset : offsets) {
        if (offsetAt(zone, asUtc - offset) == offset && (!first || asUtc - offset < *first)) first = asUtc - offset;
    }
    if (first) return static_cast<time_t>(*first);
    const int largest = *std::max_element(offsets.begin(), offsets.end());
    return static_cast<time_t>(asUtc - offsetAt(zone, asUtc - largest));
}

// The end a DURATION gives: its days (and weeks) on the calendar, the same wall time; then
// its hours, minutes and seconds as time that passes, across any change of the zone's offset.
ReadTime addDuration(ReadTime start, const icaldurationtype& duration) {
    const long long sign = duration.is_neg ? -1 : 1;
    const long long dayCount = sign * (static_cast<long long>(duration.weeks) * 7 + duration.days);
    const long long seconds =
        sign * (static_cast<long long>(duration.hours) * 3600 + duration.minutes * 60LL + duration.seconds);
    start.wall = addDays(start.wall, dayCount);
    if (seconds == 0) return start;
    // Hours after a day's start are a time of that day.
    start.wall.is_date = 0;
    if (start.zone == nullptr) {
        start.wall = addWallSeconds(start.wall, seconds);
        return start;
    }
    // As time that passes: from the point in time, back to the zone's wall time there.
    const long long instant = static_cast<long long>(instantOf(start.wall, start.zone)) + seconds;
    start.wall = addWallSeconds(start.wall, instant + offsetAt(start.zone, instant) - wallSeconds(start.wall));
    return start;
}

// The store's date of a wall time: days since 30 December 1899, the time of day as a
// fraction that counts forward from the start of the day even before day zero.
double storeDate(int year, int month, int day, int hour, int minute, int second) {
    const long long count = (dayOf(year, month, day) - dayOf(1899, 12, 30)).count();
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    return count >= 0 ? static_cast<double>(count) + fraction : static_cast<double>(count) - fraction;
}

// A time in device local time. A date and a floating time keep their wall time; a UTC or
// zoned time is a point in time, which only years 100 to 9999 can be.
bool toStoreDate(const ReadTime& time, double& out) {
    const icaltimetype& wall = time.wall;
    if (!time.utc && time.zone == nullptr) {
        out = storeDate(wall.year, wall.month, wall.day, wall.is_date ? 0 : wall.hour, wall.is_date ? 0 : wall.minute,
                        wall.is_date ? 0 : wall.second);
        return true;
    }
    if (wall.year < 100 || wall.year > 9999) return false;
    const time_t instant =
        time.utc ? static_cast<time_t>(wallSeconds(wall)) : instantOf(wall, time.zone);
    std::tm parts{};
    if (localtime_r(&instant, &parts) == nullptr) return false;
    out = storeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return true;
}

icalcomponent* itemOf(icalcomponent* root, ItemKind kind) {
    const icalcomponent_kind wanted = kind == ItemKind::Task ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT;
    if (root == nullptr) return nullptr;
    if (icalcomponent_isa(root) == wanted) return root;
    return icalcomponent_get_first_component(root, wanted);
}

std::string shown(const std::u16string& text) { return QString::fromUtf16(text.data(), static_cast<int>(text.size())).toStdString(); }

std::string shownDate(bool present, double date) {
    if (!present) return "(none)";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", date);
    return buffer;
}

}  // namespace

std::optional<PimRecord> readByLibical(const std::string& component, const LibicalZones& fileZones, ItemKind kind,
                                       const std::u16string& fallbackIdentity) {
    const ComponentOwner root(icalparser_parse_string(component.c_str()));
    icalcomponent* item = itemOf(root.get(), kind);
    if (item == nullptr) return std::nullopt;
    PimRecord record;
    record.texts.resize(kind == ItemKind::Task ? platform::kTaskPropertyCount : platform::kAppointmentPropertyCount);
    record.identity = fallbackIdentity;
    record.source = component;
    const FileZones& zones = fileZones.zones();

    auto textOfFirst = [&](icalproperty_kind property) -> std::u16string {
        icalproperty* found = first(item, property);
        if (found == nullptr) return {};
        return fromUtf8(trimmed(textOf(icalvalue_get_text(icalproperty_get_value(found)))));
    };
    // The first UID with a text is the item's identity.
    for (icalproperty* uid = first(item, ICAL_UID_PROPERTY); uid != nullptr;
         uid = icalcomponent_get_next_property(item, ICAL_UID_PROPERTY)) {
        const std::string_view value = trimmed(textOf(icalproperty_get_uid(uid)));
        if (value.empty()) continue;
        record.identity = fromUtf8(value);
        break;
    }

    const std::optional<ReadTime> start = readTime(first(item, ICAL_DTSTART_PROPERTY), zones);
    if (kind == ItemKind::Task) {
        record.texts[static_cast<int>(TaskProperty::Subject)] = textOfFirst(ICAL_SUMMARY_PROPERTY);
        record.texts[static_cast<int>(TaskProperty::Body)] = textOfFirst(ICAL_DESCRIPTION_PROPERTY);
        const std::optional<ReadTime> due = readTime(first(item, ICAL_DUE_PROPERTY), zones);
        if (start) record.hasFirstDate = toStoreDate(*start, record.firstDate);
        if (due) record.hasSecondDate = toStoreDate(*due, record.secondDate);
        return record;
    }

    record.texts[static_cast<int>(AppointmentProperty::Subject)] = textOfFirst(ICAL_SUMMARY_PROPERTY);
    record.texts[static_cast<int>(AppointmentProperty::Location)] = textOfFirst(ICAL_LOCATION_PROPERTY);
    record.texts[static_cast<int>(AppointmentProperty::Body)] = textOfFirst(ICAL_DESCRIPTION_PROPERTY);
    // Every value of every CATEGORIES, as libical splits them, blanks around each and empty
    // ones left out, joined with ", ".
    std::string categories;
    for (icalproperty* category = first(item, ICAL_CATEGORIES_PROPERTY); category != nullptr;
         category = icalcomponent_get_next_property(item, ICAL_CATEGORIES_PROPERTY)) {
        const std::string_view value = trimmed(textOf(icalproperty_get_categories(category)));
        if (value.empty()) continue;
        if (!categories.empty()) categories += ", ";
        categories += value;
    }
    record.texts[static_cast<int>(AppointmentProperty::Categories)] = fromUtf8(categories);

    std::optional<ReadTime> end = readTime(first(item, ICAL_DTEND_PROPERTY), zones);
    if (!end && start) {
        // No end: as long as the duration says; else an instant, or the whole day of a date.
        end = start;
        icalproperty* duration = first(item, ICAL_DURATION_PROPERTY);
        if (duration != nullptr && !icaldurationtype_is_bad_duration(icalproperty_get_duration(duration))) {
            end = addDuration(*start, icalproperty_get_duration(duration));
        } else if (start->wall.is_date) {
            end->wall = addDays(start->wall, 1);
        }
    }
    if (start) record.hasFirstDate = toStoreDate(*start, record.firstDate);
    if (end) record.hasSecondDate = toStoreDate(*end, record.secondDate);
    return record;
}

std::vector<FieldDifference> fieldDifferences(const PimRecord& store, const PimRecord& library, ItemKind kind) {
    std::vector<FieldDifference> found;
    static const char* const kAppointmentFields[] = {"Subject", "Location", "Categories", "Body"};
    static const char* const kTaskFields[] = {"Subject", "Body"};
    const char* const* names = kind == ItemKind::Task ? kTaskFields : kAppointmentFields;
    const std::size_t count = kind == ItemKind::Task ? std::size(kTaskFields) : std::size(kAppointmentFields);
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string& a = i < store.texts.size() ? store.texts[i] : std::u16string();
        const std::u16string& b = i < library.texts.size() ? library.texts[i] : std::u16string();
        if (a != b) found.push_back({names[i], shown(a), shown(b)});
    }
    if (store.identity != library.identity) found.push_back({"identity", shown(store.identity), shown(library.identity)});
    constexpr double kMillisecond = 1.0 / 86400000;
    auto date = [&](const char* name, bool hasA, double a, bool hasB, double b) {
        if (hasA != hasB || (hasA && std::fabs(a - b) > kMillisecond))
            found.push_back({name, shownDate(hasA, a), shownDate(hasB, b)});
    };
    date(kind == ItemKind::Task ? "StartDate" : "Start", store.hasFirstDate, store.firstDate, library.hasFirstDate,
         library.firstDate);
    date(kind == ItemKind::Task ? "DueDate" : "End", store.hasSecondDate, store.secondDate, library.hasSecondDate,
         library.secondDate);
    return found;
}

}  // namespace testing_support
