#include "platform/pimstore/calendar_reader.h"

#include <QString>

#include "platform/pim.h"
#include "platform/pimstore/calendar_values.h"
#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

namespace {

std::u16string fromUtf8(const std::string& text) {
    return toU16(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

// A date or date-time property: its time as written and the zone it names.
struct TimeProperty {
    WrittenTime time;
    std::string tzid;
};

std::optional<TimeProperty> readTime(const ContentLine& line) {
    std::optional<WrittenTime> time = parseWrittenTime(line.value);
    if (!time) return std::nullopt;
    return TimeProperty{*time, std::string(parameterValue(line.parameters, "TZID"))};
}

}  // namespace

// What the store maps from a component; the first of each property counts.
struct CalendarReader::Fields {
    std::string uid;
    std::optional<std::string> summary, location, description;
    std::string categories;
    std::optional<TimeProperty> start, end, due;
    std::optional<Duration> duration;
};

CalendarReader::Fields CalendarReader::read(const std::string& component,
                                                           const std::string& timeZones) {
    Fields fields;
    bool seen[7] = {};  // SUMMARY, LOCATION, DESCRIPTION, DTSTART, DTEND, DUE, DURATION
    auto first = [&](int which) {
        const bool firstTime = !seen[which];
        seen[which] = true;
        return firstTime;
    };
    forEachProperty(component, unfolded_, [&](const ContentLine& line) {
        const std::string_view name = line.name;
        if (nameIs(name, "SUMMARY")) {
            if (first(0)) fields.summary = unescapeText(trimmedValue(line.value));
        } else if (nameIs(name, "LOCATION")) {
            if (first(1)) fields.location = unescapeText(trimmedValue(line.value));
        } else if (nameIs(name, "DESCRIPTION")) {
            if (first(2)) fields.description = unescapeText(trimmedValue(line.value));
        } else if (nameIs(name, "CATEGORIES")) {
            appendTextList(line.value, fields.categories);
        } else if (nameIs(name, "DTSTART")) {
            if (first(3)) fields.start = readTime(line);
        } else if (nameIs(name, "DTEND")) {
            if (first(4)) fields.end = readTime(line);
        } else if (nameIs(name, "DUE")) {
            if (first(5)) fields.due = readTime(line);
        } else if (nameIs(name, "DURATION")) {
            if (first(6)) fields.duration = parseDuration(line.value);
        } else if (nameIs(name, "UID")) {
            if (fields.uid.empty()) fields.uid = unescapeText(trimmedValue(line.value));
        }
    });
    zones_.useFileZones(timeZones);
    return fields;
}

std::optional<PimRecord> CalendarReader::readAppointment(const std::string& component, const std::string& timeZones,
                                                         const std::u16string& fallbackIdentity) {
    const Fields read = this->read(component, timeZones);
    const Fields* fields = &read;
    PimRecord record;
    record.identity = fields->uid.empty() ? fallbackIdentity : fromUtf8(fields->uid);
    record.texts.resize(kAppointmentPropertyCount);
    auto set = [&](AppointmentProperty property, const std::optional<std::string>& text) {
        if (text) record.texts[static_cast<std::size_t>(property)] = fromUtf8(*text);
    };
    set(AppointmentProperty::Subject, fields->summary);
    set(AppointmentProperty::Location, fields->location);
    set(AppointmentProperty::Categories, fields->categories);
    set(AppointmentProperty::Body, fields->description);

    const std::optional<TimeProperty>& start = fields->start;
    std::optional<TimeProperty> end = fields->end;
    if (!end && start) {
        // The end the file leaves out: as long as the duration says, else none at all (an
        // instant), or the whole day of a date.
        end = start;
        if (fields->duration) end->time = zones_.addDuration(start->time, start->tzid, *fields->duration);
        else if (start->time.dateOnly) end->time = zones_.addDuration(start->time, {}, Duration{1, 0});
    }
    if (start) record.hasFirstDate = zones_.toStoreDate(start->time, start->tzid, record.firstDate);
    if (end) record.hasSecondDate = zones_.toStoreDate(end->time, end->tzid, record.secondDate);
    record.source = component;
    return record;
}

std::optional<PimRecord> CalendarReader::readTask(const std::string& component, const std::string& timeZones,
                                                  const std::u16string& fallbackIdentity) {
    const Fields read = this->read(component, timeZones);
    const Fields* fields = &read;
    PimRecord record;
    record.identity = fields->uid.empty() ? fallbackIdentity : fromUtf8(fields->uid);
    record.texts.resize(kTaskPropertyCount);
    if (fields->summary) record.texts[static_cast<int>(TaskProperty::Subject)] = fromUtf8(*fields->summary);
    if (fields->description) record.texts[static_cast<int>(TaskProperty::Body)] = fromUtf8(*fields->description);
    if (fields->start) record.hasFirstDate = zones_.toStoreDate(fields->start->time, fields->start->tzid, record.firstDate);
    if (fields->due) record.hasSecondDate = zones_.toStoreDate(fields->due->time, fields->due->tzid, record.secondDate);
    record.source = component;
    return record;
}

}  // namespace platform::pimstore
