// The content lines of one VEVENT or VTODO and the few value types the store reads from
// them: text, a list of texts, a date or date-time, a duration. Only what the store maps is
// read; nothing here allocates per line beyond the values it hands out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/ascii_text.h"

namespace platform::pimstore {

// One property of the component as written: its name without a group, the raw text of its
// parameters (from the first ';' up to the value's ':'), and its value, unfolded but still
// escaped.
struct ContentLine {
    std::string_view name;
    std::string_view parameters;
    std::string_view value;
};

// Calls `visit` for every property of the component itself, in file order; the properties
// of nested components (a VALARM's DESCRIPTION, a VTIMEZONE's DTSTART) are not its own and
// are passed over. Folded lines are unfolded first, so a value may be a view into `unfolded`.
void forEachProperty(std::string_view component, std::string& unfolded,
                     const std::function<void(const ContentLine&)>& visit);

// Whether name is expected (written in capitals) but for the case of its ASCII letters.
inline bool nameIs(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (linux_host::upperAscii(name[i]) != expected[i]) return false;
    }
    return true;
}

// The value of parameter `name` ("TZID"), or what its quotes hold; empty when it is not there.
std::string_view parameterValue(std::string_view parameters, std::string_view name);

// A value without the white space around it, which a writer leaves after the colon or at
// the end and no reader keeps: blanks, and the stray carriage returns, vertical tabs and form
// feeds of broken line ends.
std::string_view trimmedValue(std::string_view value);

// A TEXT value with its escapes resolved: "\n" and "\N" a line break, "\," "\;" "\\" the
// character itself. Any other escaped character stands for itself.
std::string unescapeText(std::string_view value);

// A list of TEXT values split at the commas that are not escaped, each trimmed and unescaped,
// empty ones left out, appended to `out` joined with ", ".
void appendTextList(std::string_view value, std::string& out);

// A DATE or DATE-TIME as it is written: the wall time, and whether it is a date alone,
// UTC ("Z"), or in a named zone (the property's TZID) or floating.
struct WrittenTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool dateOnly = false;
    bool utc = false;
};

// "20060510" (a date alone, whatever VALUE says), "20060510T093000" or "20060510T093000Z";
// nothing for a value that is not one of those or names no real day or time. A leap second
// is read as the last second of its minute.
std::optional<WrittenTime> parseWrittenTime(std::string_view value);

// "P1D", "-PT15M", "P1W", "P1DT2H3M4S": days (weeks counted as seven) and seconds, each with
// the duration's sign. Nothing for a value that is not a duration.
struct Duration {
    int64_t days = 0;
    int64_t seconds = 0;
};
std::optional<Duration> parseDuration(std::string_view value);

}  // namespace platform::pimstore
