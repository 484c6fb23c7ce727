/*
 * Splits one calendar component into content lines and turns the raw text of a property into C++
 * values. forEachProperty hands out views of name, parameters and value; a caller can then give
 * the parameters to parameterValue and the value to the text, time or duration function that fits
 * it. The time and duration parsers answer malformed input with nullopt, while the text functions
 * accept whatever they get. Nothing is kept between calls: the one buffer is the caller's
 * `unfolded`, which, like the component, must outlive the views.
 */
#include "platform/pimstore/calendar_values.h"

#include "platform/linux/ascii_text.h"
#include "platform/linux/civil_date.h"

namespace platform::pimstore {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number written in `text`, all of whose characters must be digits.
std::optional<int> digits(std::string_view text) {
    // An empty piece is no zero, it is a failure. The callers here pass two or four characters, so
    // the sum stays far inside an int; longer text would need a bound.
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Where a property's name ends and its parameters begin: a ':' inside a quoted parameter
// value is not the value's start.
std::size_t valueColon(std::string_view line) {
    // As a rule no quote comes before the first colon, which is then the value's.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.substr(0, colon).find('"') == std::string_view::npos) return colon;
    // In ATTENDEE;CN="a:b":mailto:x the first colon lies between quotes, so the scan goes on to
    // the one after the closing quote. A quote that never closes gives npos, and forEachProperty
    // passes over the line.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) return i;
    }
    return std::string_view::npos;
}

// BEGIN and END are told by their name and a value that isn't empty; which component the value
// names is not compared, so nesting is purely a count.
bool isMarker(std::string_view name, std::string_view value, std::string_view verb) {
    return nameIs(name, verb) && !value.empty();
}

bool isNameCharacter(char c) { return isDigit(c) || c == '-' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The name a group is written before ("ITEM1.SUMMARY", as vCards write them) is the name after
// it. Only letters, digits and '-' between the dots make groups: a line of other bytes that
// ends in ".BEGIN" is no BEGIN, and nests nothing.
std::string_view withoutGroup(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return name;
    bool partEmpty = true;
    // The last dot is part of the range, so the group right before the name is checked for
    // emptiness too: ".SUMMARY" and "A..SUMMARY" are returned whole.
    for (char c : name.substr(0, dot + 1)) {
        if (c == '.') {
            if (partEmpty) return name;
            partEmpty = true;
        } else if (isNameCharacter(c)) {
            partEmpty = false;
        } else {
            return name;
        }
    }
    return name.substr(dot + 1);
}

}  // namespace

void forEachProperty(std::string_view component, std::string& unfolded,
                     const std::function<void(const ContentLine&)>& visit) {
    // Folding is rare: the component is copied only when a line continues on the next.
    std::string_view text = component;
    bool folded = false;
    for (std::size_t end = component.find('\n'); end != std::string_view::npos && !folded;
         end = component.find('\n', end + 1))
        folded = end + 1 < component.size() && (component[end + 1] == ' ' || component[end + 1] == '\t');
    if (folded) {
        // Overwrites what an earlier call left in the buffer, so views from that call must no
        // longer be in use.
        unfolded.clear();
        unfolded.reserve(component.size());
        for (std::size_t i = 0; i < component.size(); ++i) {
            const char c = component[i];
            if (c == '\r' && i + 2 < component.size() && component[i + 1] == '\n' &&
                (component[i + 2] == ' ' || component[i + 2] == '\t')) {
                // With the loop's own step this drops the line break and exactly one blank; a
                // second blank is content, so "ab", a break and "  cd" join to "ab cd".
                i += 2;
            } else if (c == '\n' && i + 1 < component.size() && (component[i + 1] == ' ' || component[i + 1] == '\t')) {
                i += 1;
            } else {
                unfolded.push_back(c);
            }
        }
        text = unfolded;
    }

    int depth = 0;  // 1 inside the component itself, more inside a nested one
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t colon = valueColon(line);
        if (colon == std::string_view::npos) continue;
        std::string_view head = line.substr(0, colon);
        const std::string_view value = line.substr(colon + 1);
        const std::size_t semicolon = head.find(';');
        // A blank before the ';' or ':' is no part of the name ("SUMMARY :text").
        const std::string_view written = trimmedValue(head.substr(0, semicolon));
        const std::string_view name = withoutGroup(written);
        const std::string_view parameters =
            semicolon == std::string_view::npos ? std::string_view() : head.substr(semicolon);

        // Groups are for properties: "ITEM1.BEGIN" opens and closes nothing.
        const bool grouped = name.size() != written.size();
        if (!grouped && isMarker(name, value, "BEGIN")) {
            ++depth;
        } else if (!grouped && isMarker(name, value, "END")) {
            // The component's own BEGIN makes the depth 1 and a VALARM inside makes it 2, so the
            // VALARM's END returns to 1 and visiting resumes. The END that reaches 0 stops the
            // walk, and so does one that comes before any BEGIN; later lines are not looked at.
            if (--depth <= 0) return;
        } else if (depth == 1) {
            visit(ContentLine{name, parameters, value});
        }
    }
}

std::string_view parameterValue(std::string_view parameters, std::string_view name) {
    std::size_t position = 0;
    while (position < parameters.size()) {
        if (parameters[position] != ';') return {};
        ++position;
        // Stopping at ';' as well as '=' keeps a parameter without a value from taking the next
        // one's text as part of its name.
        const std::size_t equals = parameters.find_first_of("=;", position);
        const std::string_view key =
            parameters.substr(position, equals == std::string_view::npos ? std::string_view::npos : equals - position);
        if (equals == std::string_view::npos) return {};
        position = equals;
        std::string_view value;
        if (parameters[position] == '=') {
            ++position;
            std::size_t end = position;
            bool quoted = false;
            // A ';' between quotes belongs to the value and does not start the next parameter.
            while (end < parameters.size() && (quoted || parameters[end] != ';')) {
                if (parameters[end] == '"') quoted = !quoted;
                ++end;
            }
            value = parameters.substr(position, end - position);
            position = end;
        }
        if (nameIs(key, name)) {
            // A quoted value is what the quotes hold; anything written after them is no part of it.
            if (value.size() >= 2 && value.front() == '"') {
                // Without a closing quote the value is returned as written, opening quote
                // included.
                const std::size_t close = value.find('"', 1);
                if (close != std::string_view::npos) value = value.substr(1, close - 1);
            }
            return value;
        }
    }
    return {};
}

std::string_view trimmedValue(std::string_view value) {
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    return value;
}

std::string unescapeText(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as a character.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text.push_back(value[i]);
            continue;
        }
        // Taking both characters in one step matters: an escaped backslash followed by an n gives
        // a backslash and an n, not a line break.
        const char escaped = value[++i];
        text.push_back(escaped == 'n' || escaped == 'N' ? '\n' : escaped);
    }
    return text;
}

void appendTextList(std::string_view value, std::string& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            ++i;  // the escaped character, a comma among them, belongs to the item
            continue;
        }
        if (i < value.size() && value[i] != ',') continue;
        // The split is done on the escaped text and each item is unescaped only afterwards, so
        // "a\,b, c" gives the two items "a,b" and "c".
        const std::string item = unescapeText(trimmedValue(value.substr(start, i - start)));
        start = i + 1;
        if (item.empty()) continue;
        // The test is on `out`, not on the item's position, so lists from several lines run on:
        // "Work" followed by "Home,,Trip" becomes "Work, Home, Trip".
        if (!out.empty()) out += ", ";
        out += item;
    }
}

std::optional<WrittenTime> parseWrittenTime(std::string_view value) {
    value = trimmedValue(value);
    WrittenTime time;
    // The length is settled first, which keeps every substr below inside the value: 8 digits for
    // the date, then 'T' and 6 more, then 'Z'.
    if (value.size() != 8 && !(value.size() == 15 && value[8] == 'T') &&
        !(value.size() == 16 && value[8] == 'T' && linux_host::upperAscii(value[15]) == 'Z'))
        return std::nullopt;
    const auto year = digits(value.substr(0, 4));
    const auto month = digits(value.substr(4, 2));
    const auto day = digits(value.substr(6, 2));
    // The month's range is tested before daysInMonth is asked, so that function sees only 1 to 12.
    // "20060431" fails here, as April has 30 days.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > linux_host::daysInMonth(*year, *month))
        return std::nullopt;
    time.year = *year;
    time.month = *month;
    time.day = *day;
    if (value.size() == 8) {
        time.dateOnly = true;
        return time;
    }
    const auto hour = digits(value.substr(9, 2));
    const auto minute = digits(value.substr(11, 2));
    const auto second = digits(value.substr(13, 2));
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    time.hour = *hour;
    time.minute = *minute;
    time.second = *second == 60 ? 59 : *second;
    // Only a value that ends in 'Z' passed the length check with 16 characters.
    time.utc = value.size() == 16;
    return time;
}

std::optional<Duration> parseDuration(std::string_view value) {
    value = trimmedValue(value);
    int64_t sign = 1;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        sign = value.front() == '-' ? -1 : 1;
        value.remove_prefix(1);
    }
    if (value.empty() || linux_host::upperAscii(value.front()) != 'P') return std::nullopt;
    value.remove_prefix(1);
    Duration duration;
    bool inTime = false;
    bool any = false;
    // Bounded so that no sum below overflows: a hundred thousand years is past any calendar.
    constexpr int64_t kLimit = int64_t{1} << 40;
    // -1 means that no digit has been read since the last unit, which tells "P0D", a valid zero,
    // from "PD", which is refused.
    int64_t number = -1;
    for (char c : value) {
        if (isDigit(c)) {
            // The number is at most kLimit before this step, so multiplying by ten cannot
            // overflow.
            number = (number < 0 ? 0 : number) * 10 + (c - '0');
            if (number > kLimit) return std::nullopt;
            continue;
        }
        const char unit = linux_host::upperAscii(c);
        // The 'T' decides which units are allowed after it, so 'M' is minutes only and "P1M" is
        // refused. A 'T' after a number without a unit, as in "P1T", falls through to the refusal
        // below.
        if (unit == 'T' && !inTime && number < 0) {
            inTime = true;
            continue;
        }
        if (number < 0) return std::nullopt;
        if (!inTime && unit == 'W') duration.days += number * 7;
        else if (!inTime && unit == 'D') duration.days += number;
        else if (inTime && unit == 'H') duration.seconds += number * 3600;
        else if (inTime && unit == 'M') duration.seconds += number * 60;
        else if (inTime && unit == 'S') duration.seconds += number;
        else return std::nullopt;
        number = -1;
        any = true;
    }
    // Refuses "P" and "PT", which hold no amount, and "PT15", whose number has no unit.
    if (!any || number >= 0) return std::nullopt;
    // The sign applies to both parts: "-P1DT2H" is -1 day and -7200 seconds.
    duration.days *= sign;
    duration.seconds *= sign;
    return duration;
}

}  // namespace platform::pimstore
