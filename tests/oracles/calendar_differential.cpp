/*
 * Reads the events and tasks of a calendar file both with the store's reader and with libical, and
 * sorts the fields on which they disagree into accepted and unexplained differences.
 * compareCalendarFile cuts the file into components, compares the two records of each and tries
 * the rules of kRules in order; the first one that passes is kept with the difference. The rules
 * judge the item's raw text, which contentLines parses here independently of both readers, and so
 * explain a difference by what was written. findings then returns what no rule explained.
 */
#include "tests/oracles/calendar_differential.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"

namespace testing_support {

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which bytes above 127 are where char is signed.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string_view trimmedBlanks(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // The result points into the caller's text and must not outlive it. Control characters such as
    // a carriage return stay on; a rule further down depends on seeing them.
    return value;
}

// How much of a name is its group and the dot after it, as vCards write groups: parts of
// letters, digits and '-' before the last dot ("ITEM1.SUMMARY"); 0 when it has none.
std::size_t groupLength(std::string_view name) {
    // The whole part before the last dot has to match, so ITEM1.SUMMARY gives 6 and A.B.SUMMARY
    // gives 4, while .SUMMARY gives 0 because nothing stands before its dot.
    static const std::regex kGroups("[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*");
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && std::regex_match(std::string(name.substr(0, dot)), kGroups) ? dot + 1 : 0;
}

// The item's text with its folded lines joined: a line break, with or without its carriage
// return, and the blank or tab after it.
std::string unfoldedText(const std::string& component) {
    std::string unfolded;
    for (std::size_t i = 0; i < component.size(); ++i) {
        // next is the position of the line feed when a break starts at i, whether or not a
        // carriage return comes first; for any other character it is i itself.
        const std::size_t next = component[i] == '\r' && i + 1 < component.size() && component[i + 1] == '\n' ? i + 1 : i;
        if (component[next] == '\n' && next + 1 < component.size() &&
            (component[next + 1] == ' ' || component[next + 1] == '\t')) {
            // Leaves i on the blank, and the loop's own step then moves past it, so SUMM, a break,
            // a blank and ARY join to SUMMARY.
            i = next + 1;
            continue;
        }
        unfolded.push_back(component[i]);
    }
    return unfolded;
}

// The content lines of the item, unfolded, as RFC 5545 writes them.
std::vector<RawProperty> contentLines(const std::string& component) {
    // Unfolding comes first, because a fold may fall inside a name, a parameter or a quoted text,
    // and the search for the colon needs the whole line.
    const std::string unfolded = unfoldedText(component);
    std::vector<RawProperty> properties;
    // Counts the open components. The item's own BEGIN makes it 1 and a BEGIN:VALARM makes it 2,
    // so a DESCRIPTION inside the alarm is not marked as the item's own.
    int depth = 0;
    std::size_t start = 0;
    while (start < unfolded.size()) {
        std::size_t end = unfolded.find('\n', start);
        // The last line may lack its break; start then lands one past the end and the loop stops.
        if (end == std::string::npos) end = unfolded.size();
        std::string_view line(unfolded.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool quoted = false;
        std::size_t colon = std::string_view::npos;
        // A colon between quotes belongs to a parameter, so in DTSTART;X="a:b":20240505 the value
        // is 20240505. An unclosed quote hides the colons after it and leaves the line without a
        // value.
        for (std::size_t i = 0; i < line.size() && colon == std::string_view::npos; ++i) {
            if (line[i] == '"') quoted = !quoted;
            else if (line[i] == ':' && !quoted) colon = i;
        }
        // Without a colon this is the whole line, so such a line still gets its name and
        // parameters.
        const std::string_view head = line.substr(0, colon);
        const std::size_t semicolon = head.find(';');
        std::string name = upper(trimmedBlanks(head.substr(0, semicolon)));
        const std::size_t group = groupLength(name);
        const bool grouped = group > 0;
        // The group is cut off so that ITEM1.SUMMARY is found as SUMMARY; the grouped flag keeps
        // the fact that there was one.
        name.erase(0, group);
        const bool hasValue = colon != std::string_view::npos;
        const std::string value(hasValue ? line.substr(colon + 1) : std::string_view());
        // A BEGIN or END with an empty value or a group opens and closes nothing here, so it
        // leaves depth alone and is kept like an ordinary property, where the rules can find it.
        const bool marker = (name == "BEGIN" || name == "END") && !value.empty() && !grouped;
        if (marker && name == "BEGIN") ++depth;
        properties.push_back(RawProperty{
            name, semicolon == std::string_view::npos ? std::string() : std::string(head.substr(semicolon)), value,
            hasValue, grouped, !marker && depth == 1});
        // Back at depth 1 after a nested END, the lines that follow count as the item's own again.
        if (marker && name == "END") --depth;
    }
    return properties;
}

// The values of the item's properties of that name that have one, in file order.
std::vector<std::string_view> valuesOf(const ComparedItem& item, std::string_view name) {
    // The views point into item.lines, so the item has to live as long as the result.
    std::vector<std::string_view> values;
    for (const RawProperty& property : item.lines)
        if (property.own && property.name == name && property.hasValue) values.push_back(property.value);
    return values;
}

// The properties a field is read from: its own, and for an end the start and duration it
// falls back on.
std::vector<std::string_view> sourcesOf(const FieldDifference& difference) {
    // The names returned are string literals, so these views stay valid. A field name added to the
    // comparison needs its own line here, or it falls through to the sources of an end.
    const std::string& field = difference.field;
    if (field == "Subject") return {"SUMMARY"};
    if (field == "Location") return {"LOCATION"};
    if (field == "Body") return {"DESCRIPTION"};
    if (field == "Categories") return {"CATEGORIES"};
    if (field == "identity") return {"UID"};
    if (field == "Start" || field == "StartDate") return {"DTSTART"};
    if (field == "DueDate") return {"DUE"};
    // An end can differ because of any of the three: with DTSTART and DURATION but no DTEND, a
    // fault in either one shifts it.
    return {"DTEND", "DTSTART", "DURATION"};
}

// Whether one of the item's own lines that the field is read from passes `test`.
template <typename Test>
bool anySourceLine(const ComparedItem& item, const FieldDifference& difference, Test test) {
    // Properties of nested components are left out, so an odd DESCRIPTION in an alarm cannot
    // excuse a difference in the item's Body.
    const std::vector<std::string_view> sources = sourcesOf(difference);
    for (const RawProperty& property : item.lines) {
        if (property.own && std::find(sources.begin(), sources.end(), property.name) != sources.end() && test(property))
            return true;
    }
    return false;
}

// Whether one of the values the field is read from passes `test`.
template <typename Test>
bool anySourceValue(const ComparedItem& item, const FieldDifference& difference, Test test) {
    // Lines without a value are skipped, so that a test never takes a missing value for an empty
    // one.
    return anySourceLine(item, difference,
                         [&](const RawProperty& property) { return property.hasValue && test(std::string_view(property.value)); });
}

// Used both ways round: the rules about dates and times require it, and the rule about escapes
// requires its opposite, since escapes concern text.
bool isTimeField(const FieldDifference& difference) {
    return difference.field == "Start" || difference.field == "End" || difference.field == "StartDate" ||
           difference.field == "DueDate";
}

// Whether the field is a date and some first value of its properties is a written time, yet
// `fails`.
bool someWrittenTime(const ComparedItem& item, const FieldDifference& difference,
                     bool (*fails)(int year, int month, int day, int hour, int minute, int second));

// The first values of the field's sources, trimmed.
std::vector<std::string_view> firstValues(const ComparedItem& item, const FieldDifference& difference) {
    // Gives at most one value for each source, in the order of sourcesOf. A source without a value
    // adds nothing, so a position in the result does not tell which property it came from.
    std::vector<std::string_view> values;
    for (std::string_view source : sourcesOf(difference)) {
        const std::vector<std::string_view> all = valuesOf(item, source);
        if (!all.empty()) values.push_back(trimmedBlanks(all.front()));
    }
    return values;
}

// Whether the item's nesting of components is broken: a BEGIN without its END, or an END
// that closes what is not open.
bool nestingBroken(const ComparedItem& item) {
    // A stack of the names still open. Counting alone would not do: in BEGIN:VEVENT, BEGIN:VALARM,
    // END:VEVENT, END:VALARM the numbers agree, but the first END meets VALARM on top.
    std::vector<std::string> open;
    std::size_t start = 0;
    const std::string text = unfoldedText(item.component);
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The whole line is put in capitals, so begin:valarm is closed by END:VALARM.
        std::string line = upper(std::string_view(text).substr(start, end - start));
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // The name ends at the first ';' or ':' (libical takes "BEGIN;X=1:VALARM" for a BEGIN
        // too), the component's at the first ':'.
        const std::size_t colon = line.find(':');
        // Without a colon there is no component name to open or close.
        if (colon == std::string::npos) continue;
        // When there is no semicolon, find returns npos, the largest value, and the minimum is the
        // colon.
        const std::string name = line.substr(0, std::min(colon, line.find(';')));
        if (name == "BEGIN") {
            open.push_back(line.substr(colon + 1));
        } else if (name == "END") {
            // The empty check must come first, because back on an empty vector is undefined.
            if (open.empty() || open.back() != line.substr(colon + 1)) return true;
            open.pop_back();
        }
    }
    // Whatever is still on the stack was opened and not closed.
    return !open.empty();
}

// Used with regex_match, so the whole value has to fit: 19970701 and 19970701T130000Z do,
// 19970701T13000Z with five digits after the T does not.
const std::regex kWrittenTime("[0-9]{8}(T[0-9]{6}[Zz]?)?");

bool someWrittenTime(const ComparedItem& item, const FieldDifference& difference,
                     bool (*fails)(int year, int month, int day, int hour, int minute, int second)) {
    if (!isTimeField(difference)) return false;
    for (std::string_view value : firstValues(item, difference)) {
        const std::string text(value);
        // Passes over values of another form, among them a DURATION such as PT1H. It also makes
        // the conversions below sure to meet nothing but digits.
        if (!std::regex_match(text, kWrittenTime)) continue;
        auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
        // In 20030303T545262Z the date takes positions 0 to 7 and the T position 8, so the hour at
        // 9 is 54, the minute at 11 is 52 and the second at 13 is 62. A date alone is tested as
        // midnight.
        const bool timed = text.size() > 8;
        if (fails(number(0, 4), number(4, 2), number(6, 2), timed ? number(9, 2) : 0, timed ? number(11, 2) : 0,
                  timed ? number(13, 2) : 0))
            return true;
    }
    return false;
}

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Second 60 passes as real, because leap seconds have a rule of their own.
bool noRealDayOrTime(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it is used as an index into kDays. 20020100 ends here
    // with its day 0.
    if (month < 1 || month > 12 || day < 1) return true;
    // For 20230229 the limit is 28 and the day is refused; for 20240229 it is 29 and the day
    // passes.
    if (day > (month == 2 && isLeapYear(year) ? 29 : kDays[month - 1])) return true;
    return hour > 23 || minute > 59 || second > 60;
}

// Whether a list has a comma that libical takes for an escaped one though it is not: one
// right after an escaped backslash, or three characters after a backslash.
bool hasCommaLibicalTakesForEscaped(std::string_view value) {
    // A backslash takes the next character with it, so a comma reached below is a real separator.
    // In a\\,b the loop steps over both backslashes and finds one right before the comma; in
    // a\,b,c the second comma has a backslash three places back.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            ++i;  // the escaped character
            continue;
        }
        if (value[i] == ',' && ((i >= 1 && value[i - 1] == '\\') || (i >= 3 && value[i - 3] == '\\'))) return true;
    }
    return false;
}

// Whether a list has an empty item: two commas with nothing but blanks between, or one at
// either end.
bool hasEmptyItem(std::string_view value) {
    // Blanks go first, so that "a, ,b" becomes "a,,b" and shows its empty item. Words lose their
    // blanks too, which does not matter as just the commas are looked at.
    std::string squeezed;
    for (char c : value)
        if (c != ' ' && c != '\t') squeezed += c;
    return squeezed.empty() || squeezed.front() == ',' || squeezed.back() == ',' || squeezed.find(",,") != std::string::npos;
}

// Whether some parameter has no '=' outside quotes, or nothing before its '='.
bool hasMalformedParameter(std::string_view parameters) {
    // equals tells whether the parameter being read has had its '='. It starts true because no
    // parameter is open yet, so a line without parameters is not malformed.
    bool quoted = false, equals = true;
    char before = 0;
    for (char c : parameters) {  // each parameter from its ';' on
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == ';') {
                // The semicolon that starts a parameter also ends the one before: in ;X;TZID=a the
                // second one finds X without its '='.
                if (!equals) return true;
                equals = false;
            } else if (c == '=' && !equals) {
                // Checks the first '=' of a parameter, as in ;=a, where nothing stands between the
                // semicolon and it. Later ones belong to the value.
                if (before == ';') return true;
                equals = true;
            }
        }
        before = c;
    }
    // No semicolon follows the last parameter, so it is judged here.
    return !equals;
}

// Whether a duration has a small letter, or a unit written twice.
bool isDurationLibicalRefuses(std::string_view value) {
    std::string seen;
    bool inTime = false;
    for (char c : value) {
        if (std::islower(static_cast<unsigned char>(c))) return true;
        if (c == 'T') inTime = true;
        if (std::string_view("WDHMS").find(c) == std::string_view::npos) continue;
        // An M before the T and one after it are different units, so P1MT1M is not a repetition:
        // the first is noted as M, the second as Mt. In PT1H1H the second Ht is already in seen.
        const std::string unit = std::string(1, c) + (inTime ? "t" : "");
        if (seen.find(unit) != std::string::npos) return true;
        seen += unit + " ";
    }
    return false;
}

// Whether a duration has digits that no unit follows: at its end ("P1DT1H40") or before the
// T of its time ("P1D2T").
bool isDurationCutShort(std::string_view value) {
    value = trimmedBlanks(value);
    // In P1DT1H40 the final 0 is the last character, and in P1D2T the 2 stands right before the T.
    // In P1DT1H each digit has its unit after it.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(value[i])) && (i + 1 == value.size() || value[i + 1] == 'T'))
            return true;
    return false;
}

// Whether a duration has no number at all ("P", "-PT").
bool isDurationWithoutLength(std::string_view value) {
    // One sign is dropped and the rest must match exactly, so -PT passes, while P0D does not: it
    // states a length, of zero.
    value = trimmedBlanks(value);
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
    return value == "P" || value == "PT";
}

// Whether a value has a run of more than nine digits.
bool hasHugeNumber(std::string_view value) {
    // The run starts again after each character that is no digit, so the numbers of separate units
    // are not added together. Nine digits pass and the tenth returns true.
    std::size_t run = 0;
    for (char c : value) {
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run > 9) return true;
    }
    return false;
}

// The first DURATION of the item passes `test`.
bool firstDuration(const ComparedItem& item, bool (*test)(std::string_view)) {
    // Looks at the first DURATION with a value, the one that the store takes where there are
    // several. An item without one does not pass.
    const std::vector<std::string_view> values = valuesOf(item, "DURATION");
    return !values.empty() && test(values.front());
}

// An escape that RFC 5545 does not define: a backslash before anything but a backslash, ';',
// ',', 'n' or 'N', or at the end of the value.
bool hasUndefinedEscape(std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') continue;
        if (i + 1 == value.size()) return true;
        // Steps onto the escaped character, so that the second of two backslashes is not taken for
        // the start of another escape.
        const char next = value[++i];
        if (next != '\\' && next != ';' && next != ',' && next != 'n' && next != 'N') return true;
    }
    return false;
}

// The order counts where several rules fit, since the first one found is recorded. A rule that
// passes too easily hides real differences, so each test should name the fields and the kind of
// text it is about.
const std::vector<AcceptedRule> kRules = {
    {"item with a nested component left open",
     "libical gives up the whole item when a component inside it is not closed; the store reads the item's own "
     "lines, so a broken alarm costs only itself",
     [](const ComparedItem& item, const FieldDifference&) { return !item.readByLibical && nestingBroken(item); }},
    {"comma libical takes for an escaped one",
     "only a backslash that is not itself escaped escapes a comma; libical takes any comma right after a backslash "
     "(a\\\\,b) or three characters after one (a\\,b,c) for an escaped one and keeps the two categories as one",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // The other fields are not lists, so a comma in them cannot split anything.
         return difference.field == "Categories" && anySourceValue(item, difference, hasCommaLibicalTakesForEscaped);
     }},
    {"time with a digit missing or more",
     "a DATE or DATE-TIME is 8 digits, or 8, T and 6 with an optional Z; libical reads whatever digits it finds "
     "(19970701T13000Z is 13:00 floating to it); the store reads no time, as from any value that is not one",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // DURATION has to be left out, although an end is read from it: PT1H never matches
         // kWrittenTime, so each end with a duration would be accepted.
         return isTimeField(difference) && anySourceLine(item, difference, [](const RawProperty& property) {
                    return property.name != "DURATION" && property.hasValue &&
                           !std::regex_match(std::string(trimmedBlanks(property.value)), kWrittenTime);
                });
     }},
    {"day or time that does not exist",
     "20020100 or 20030303T545262Z names no day or no time; libical moves it to one that does (31 December 2001, "
     "a day and six hours later); the store reads no time",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return someWrittenTime(item, difference, noRealDayOrTime);
     }},
    {"year after 3000",
     "libical holds no time after the year 3000; the store's dates reach 9999",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // The year 3000 itself is not covered; 30010101 is the first date that is.
         return someWrittenTime(item, difference, [](int year, int, int, int, int, int) { return year > 3000; });
     }},
    {"line without a value",
     "a line with no ':' outside quotes has no value; libical makes its parameters the value, the store passes "
     "the line over and reads the next of its name; a BEGIN or END without a value (BEGIN;) opens or closes "
     "nothing to the store, something to libical",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // Looks at all lines, not just the item's own, and passes for any field, because a
         // component opened or closed by one reader alone moves the lines after it.
         for (const RawProperty& property : item.lines)
             if (!property.hasValue && (property.name == "BEGIN" || property.name == "END")) return true;
         return anySourceLine(item, difference, [](const RawProperty& property) { return !property.hasValue; });
     }},
    {"property written twice",
     "a start, end, due date or duration is written once; where it is written again after a first that cannot "
     "be read, libical drops the first and reads the second, the store takes the first as the item's",
     [](const ComparedItem& item, const FieldDifference& difference) {
         if (!isTimeField(difference)) return false;
         // The two may be of any source: for an end, a repeated DTSTART is enough, since the end
         // can be derived from it.
         for (std::string_view source : sourcesOf(difference))
             if (valuesOf(item, source).size() > 1) return true;
         return false;
     }},
    {"escape that iCalendar does not define",
     "RFC 5545 escapes only \\\\, \\;, \\, and \\n; libical turns \\t and \\r into control characters, any "
     "other escaped character into a blank and drops a backslash at the end; the store keeps the character, "
     "so the word stays whole and findable",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // Dates and times have no escapes, so a backslash there is not excused by this rule.
         return !isTimeField(difference) && anySourceValue(item, difference, hasUndefinedEscape);
     }},
    {"empty categories",
     "in \"a,,b\" or \",a\" a category is empty; libical puts the second comma into the next category (\",b\"), "
     "the store leaves empty ones out",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return difference.field == "Categories" && anySourceValue(item, difference, hasEmptyItem);
     }},
    {"parameter without a name or a value",
     "in LOCATION;X;TZID=a:Hall the parameter X has no '=', in DTSTART;=a:20240505T070001 one has no name; "
     "libical loses its place and takes the rest for the value (TZID=a:Hall), or drops the property, the store "
     "reads the value after the ':'",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // A line without a value counts here as well, since the test needs nothing but the
         // parameters.
         return anySourceLine(item, difference,
                              [](const RawProperty& property) { return hasMalformedParameter(property.parameters); });
     }},
    {"property in a group",
     "a name with a group (ITEM1.SUMMARY), as vCards write them, is the property it names; libical knows no groups",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return anySourceLine(item, difference, [](const RawProperty& property) { return property.grouped; });
     }},
    {"leap second",
     "a time at second 60 is read as the last second of its minute, so that it stays on its day; libical moves it "
     "into the next minute",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // noRealDayOrTime lets second 60 through, so a time such as 20161231T235960Z is left for
         // this rule to explain.
         return someWrittenTime(item, difference, [](int, int, int, int, int, int second) { return second == 60; });
     }},
    {"UTC written with a small z",
     "20060510T090000z can only mean UTC; libical reads no time from it",
     [](const ComparedItem& item, const FieldDifference& difference) {
         if (!isTimeField(difference)) return false;
         // 16 is the length of the full form: 8 digits, the T, 6 digits and the z.
         for (std::string_view value : firstValues(item, difference))
             if (value.size() == 16 && value.back() == 'z') return true;
         return false;
     }},
    {"duration libical refuses",
     "a duration in small letters (p1d) or with a unit written twice (PT1H1H) is read for what it adds up to; "
     "libical reads no duration from it, so the item would end when it starts",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // The end is the one field a duration feeds, so the duration rules excuse nothing else.
         return difference.field == "End" && firstDuration(item, isDurationLibicalRefuses);
     }},
    {"duration cut short",
     "a duration with a number without its unit (P1DT1H40, P1D2T) says no length for certain; the store reads "
     "none, so the item ends when it starts, where libical keeps the units it read before the number",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return difference.field == "End" && firstDuration(item, isDurationCutShort);
     }},
    {"END that names no component",
     "END: without a name closes nothing that can be told; libical closes the item there and loses the lines "
     "after it, the store reads on",
     [](const ComparedItem& item, const FieldDifference&) {
         // A nameless END or BEGIN at any depth is enough, and the field does not matter, because
         // the lines lost after it could hold any property.
         for (const RawProperty& property : item.lines)
             if ((property.name == "END" || property.name == "BEGIN") && property.hasValue &&
                 trimmedBlanks(property.value).empty())
                 return true;
         return false;
     }},
    {"quotes in a list of categories",
     "a value is text, and a quote in it is a character; libical does not split a list between quotes "
     "(\"a,b\" or a \"b,c\" d), the store splits it at every comma that is not escaped",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return difference.field == "Categories" &&
                anySourceValue(item, difference, [](std::string_view value) { return value.find('"') != value.npos; });
     }},
    {"stray control character around a name",
     "a carriage return, vertical tab or form feed before or after a property's name (\\rUID:x, \\rI.UID:x), left "
     "by broken line ends, is no part of the name, as around a value; libical reads no property of that name, nor "
     "a BEGIN or END (\\rBEGIN:VALARM), so that what follows is the item's own to it",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // Does its own search instead of using anySourceLine, which compares whole names and
         // would not find UID in a name with a carriage return before it.
         const std::vector<std::string_view> sources = sourcesOf(difference);
         for (const RawProperty& property : item.lines) {
             const std::size_t first = property.name.find_first_not_of("\r\v\f");
             const std::size_t last = property.name.find_last_not_of("\r\v\f");
             // Skips names that are empty or made of these characters alone, and ordinary names
             // with none of them at either end.
             if (first == std::string::npos || (first == 0 && last + 1 == property.name.size())) continue;
             // For a carriage return and UID, first is 1 and last is 3, so three characters from
             // position 1 are kept.
             const std::string_view bare = std::string_view(property.name).substr(first, last + 1 - first);
             // Comes before the check of own, because a BEGIN or END that just one reader sees
             // changes which lines belong to the item, and with them any field.
             if (bare == "BEGIN" || bare == "END") return true;
             if (!property.own) continue;
             std::string_view name = trimmedBlanks(bare);
             // contentLines could not cut the group off here: the control character before it does
             // not fit the pattern for groups, so I.UID still has its I.
             name.remove_prefix(groupLength(name));
             if (std::find(sources.begin(), sources.end(), name) != sources.end()) return true;
         }
         return false;
     }},
    {"backslash in a parameter",
     "a parameter's value has no escapes in RFC 5545, and a backslash in it is a character; libical takes it for "
     "an escape, so that in DTSTART;X=\\:20060111 the ':' after it does not end the parameters and the line has "
     "no value to it, where the store reads 20060111",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return anySourceLine(item, difference, [](const RawProperty& property) {
             return property.parameters.find('\\') != std::string::npos;
         });
     }},
    {"duration without a length",
     "a duration with no number (P, PT) says no length; the store reads none, so an all-day event lasts its day, "
     "where libical reads a length of nothing and ends it when it starts",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return difference.field == "End" && firstDuration(item, isDurationWithoutLength);
     }},
    {"colon in a value after a TZID",
     "RFC 5545 ends a parameter's value at the first ':' outside quotes; after a TZID libical reads the zone's "
     "name on to the line's last ':', so of LOCATION;TZID=Y:Room: 5 it keeps \" 5\", the store reads \"Room: 5\"",
     [](const ComparedItem& item, const FieldDifference& difference) {
         // The parameters are put in capitals so that tzid is found too, and the semicolon in the
         // search text keeps out a longer name that merely ends in TZID. The value must hold a
         // further colon, as in Room: 5, or both readers would stop at the same one.
         return anySourceLine(item, difference, [](const RawProperty& property) {
             return property.hasValue && upper(property.parameters).find(";TZID=") != std::string::npos &&
                    property.value.find(':') != std::string::npos;
         });
     }},
    {"duration past any calendar",
     "a duration of more than 2^40 days or seconds overflows libical's counts; the store takes it as no duration, "
     "so the item ends when it starts",
     [](const ComparedItem& item, const FieldDifference& difference) {
         return difference.field == "End" && firstDuration(item, hasHugeNumber);
     }},
};

}  // namespace

// The acceptedBy pointers of the differences point into this vector, so a caller can match a
// difference to its rule by address.
const std::vector<AcceptedRule>& acceptedRules() { return kRules; }

// Returns copies, so the result does not depend on the comparison; the acceptedBy pointers in it
// are all null.
std::vector<ItemDifference> CalendarComparison::findings() const {
    std::vector<ItemDifference> found;
    for (const ItemDifference& difference : differences)
        if (difference.acceptedBy == nullptr) found.push_back(difference);
    return found;
}

// items counts each event and task found, compared just those that both readers were given, so the
// gap between the two shows how many were left out.
CalendarComparison compareCalendarFile(std::string_view file) {
    CalendarComparison comparison;
    for (const ItemKind kind : {ItemKind::Appointment, ItemKind::Task}) {
        // Declared anew for each kind, because splitComponents fills it along with the components
        // of that kind.
        std::string timeZones;
        const std::vector<std::string> components =
            platform::pimstore::splitComponents(file, kind == ItemKind::Task ? "VTODO" : "VEVENT", &timeZones);
        platform::pimstore::CalendarReader reader;
        // libical parses C strings, which end at the first NUL byte, so it would see less of such
        // a text than the store does and the comparison would mean nothing.
        const bool zonesComparable = timeZones.find('\0') == std::string::npos;
        const LibicalZones zones(zonesComparable ? timeZones : std::string());
        for (std::size_t i = 0; i < components.size(); ++i) {
            ++comparison.items;
            const std::u16string fallback = u"item";
            const auto store = kind == ItemKind::Task ? reader.readTask(components[i], timeZones, fallback)
                                                      : reader.readAppointment(components[i], timeZones, fallback);
            // Placed after the store's reader has run, so items that cannot be compared still go
            // through it.
            if (!store || !zonesComparable || components[i].find('\0') != std::string::npos) continue;
            ++comparison.compared;
            const std::optional<PimRecord> library = readByLibical(components[i], zones, kind, fallback);
            PimRecord nothing;
            // When libical gives up an item, the store's record is compared with this blank one,
            // so the fields the store did read become differences for the rules to explain. The
            // shared fallback identity keeps an item without a UID from differing in that too.
            nothing.identity = fallback;
            // Parsed once for each item and shared by all its differences; the views the rules
            // take from it end with this pass of the loop.
            const ComparedItem item{kind, components[i], contentLines(components[i]), library.has_value()};
            for (FieldDifference& difference : fieldDifferences(*store, library ? *library : nothing, kind)) {
                // Stays null when no rule fits, which is what findings looks for.
                const AcceptedRule* rule = nullptr;
                for (const AcceptedRule& each : kRules) {
                    if (each.explains(item, difference)) {
                        rule = &each;
                        break;
                    }
                }
                // i counts within the components of one kind, so an event and a task can have the
                // same index, and kind is needed to tell them apart. The difference is moved only
                // now, after the rules have read it.
                comparison.differences.push_back(ItemDifference{kind, i, std::move(difference), rule});
            }
        }
    }
    return comparison;
}

}  // namespace testing_support
