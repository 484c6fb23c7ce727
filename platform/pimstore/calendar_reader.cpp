#include "platform/pimstore/calendar_reader.h"

#include <QString>
#include <utility>

#include "platform/pim.h"
#include "platform/pimstore/calendar_values.h"
#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

namespace {

// Most texts are ASCII, which widens unit by unit; anything else is Qt's to decode.
std::u16string fromUtf8(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return toU16(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    return std::u16string(text.begin(), text.end());
}

// A TEXT value as written (trimmed, still escaped) as the store's text: one with neither an
// escape nor a byte past ASCII is its own text, widened; any other is unescaped and decoded.
std::u16string textOf(std::string_view value) {
    for (const char c : value) {
        if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) return fromUtf8(unescapeText(value));
    }
    return std::u16string(value.begin(), value.end());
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
// The texts are views of their values as written, decoded only once the record is made.
struct CalendarReader::Fields {
    std::string_view uid;
    std::optional<std::string_view> summary, location, description;
    std::string categories;
    std::optional<TimeProperty> start, end, due;
    std::optional<Duration> duration;
};

CalendarReader::Fields CalendarReader::read(const std::string& component,
                                                           const std::string& timeZones) {
    Fields fields;
    bool seen[4] = {};  // DTSTART, DTEND, DUE, DURATION
    auto first = [&](int which) {
        const bool firstTime = !seen[which];
        seen[which] = true;
        return firstTime;
    };
    // A text is the first one written with something in it: an empty SUMMARY: before the
    // real one leaves the item findable by it.
    auto firstText = [](std::optional<std::string_view>& text, std::string_view value) {
        if (text && !text->empty()) return;
        text = trimmedValue(value);
    };
    forEachProperty(component, unfolded_, [&](const ContentLine& line) {
        const std::string_view name = line.name;
        // Only names as long as one of those below can be one of them.
        switch (name.size()) {
        case 3: case 5: case 7: case 8: case 10: case 11: break;
        default: return;
        }
        if (nameIs(name, "SUMMARY")) {
            firstText(fields.summary, line.value);
        } else if (nameIs(name, "LOCATION")) {
            firstText(fields.location, line.value);
        } else if (nameIs(name, "DESCRIPTION")) {
            firstText(fields.description, line.value);
        } else if (nameIs(name, "CATEGORIES")) {
            appendTextList(line.value, fields.categories);
        } else if (nameIs(name, "DTSTART")) {
            if (first(0)) fields.start = readTime(line);
        } else if (nameIs(name, "DTEND")) {
            if (first(1)) fields.end = readTime(line);
        } else if (nameIs(name, "DUE")) {
            if (first(2)) fields.due = readTime(line);
        } else if (nameIs(name, "DURATION")) {
            if (first(3)) fields.duration = parseDuration(line.value);
        } else if (nameIs(name, "UID")) {
            // Unescaping leaves a value empty only when it is.
            if (fields.uid.empty()) fields.uid = trimmedValue(line.value);
        }
    });
    zones_.useFileZones(timeZones);
    return fields;
}

std::optional<PimRecord> CalendarReader::readAppointment(const std::string& component, const std::string& timeZones,
                                                         const std::u16string& fallbackIdentity) {
    return readAppointment(std::string(component), timeZones, [&] { return fallbackIdentity; });
}

std::optional<PimRecord> CalendarReader::readTask(const std::string& component, const std::string& timeZones,
                                                  const std::u16string& fallbackIdentity) {
    return readTask(std::string(component), timeZones, [&] { return fallbackIdentity; });
}

std::optional<PimRecord> CalendarReader::readAppointment(std::string&& component, const std::string& timeZones,
                                                         const IdentityMaker& fallbackIdentity) {
    const Fields read = this->read(component, timeZones);
    const Fields* fields = &read;
    PimRecord record;
    record.identity = fields->uid.empty() ? fallbackIdentity() : textOf(fields->uid);
    record.texts.resize(kAppointmentPropertyCount);
    auto set = [&](AppointmentProperty property, const std::optional<std::string_view>& text) {
        if (text) record.texts[static_cast<std::size_t>(property)] = textOf(*text);
    };
    set(AppointmentProperty::Subject, fields->summary);
    set(AppointmentProperty::Location, fields->location);
    record.texts[static_cast<int>(AppointmentProperty::Categories)] = fromUtf8(fields->categories);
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
    record.source = std::move(component);
    return record;
}

std::optional<PimRecord> CalendarReader::readTask(std::string&& component, const std::string& timeZones,
                                                  const IdentityMaker& fallbackIdentity) {
    const Fields read = this->read(component, timeZones);
    const Fields* fields = &read;
    PimRecord record;
    record.identity = fields->uid.empty() ? fallbackIdentity() : textOf(fields->uid);
    record.texts.resize(kTaskPropertyCount);
    if (fields->summary) record.texts[static_cast<int>(TaskProperty::Subject)] = textOf(*fields->summary);
    if (fields->description) record.texts[static_cast<int>(TaskProperty::Body)] = textOf(*fields->description);
    if (fields->start) record.hasFirstDate = zones_.toStoreDate(fields->start->time, fields->start->tzid, record.firstDate);
    if (fields->due) record.hasSecondDate = zones_.toStoreDate(fields->due->time, fields->due->tzid, record.secondDate);
    record.source = std::move(component);
    return record;
}

}  // namespace platform::pimstore
