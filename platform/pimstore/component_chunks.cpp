/*
 * Splits the text of a vCard or iCalendar file into separate components and prepares single ones
 * for a parser. LineReader hands out one physical line at a time as a view into the caller's text,
 * and the three public functions are loops over it. splitComponents checks lines for BEGIN and END
 * markers and tracks a nesting depth, copying lines into a component while the depth is above
 * zero. foldLongLines and hasUidLine work on one component's text and keep nothing between calls.
 */
#include "platform/pimstore/component_chunks.h"

#include "platform/linux/ascii_text.h"

#include <algorithm>

namespace platform::pimstore {

namespace {

std::string_view trimmedLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// A leading blank makes the match fail, so a folded text line that happens to hold "END:VEVENT"
// closes nothing. The verb must not be empty.
bool isMarker(std::string_view line, std::string_view verb, std::string_view name) {
    // Most lines are told apart by their first letter, before anything is trimmed.
    if (line.empty() || linux_host::lowerAscii(line.front()) != linux_host::lowerAscii(verb.front())) return false;
    line = trimmedLine(line);
    // The exact length, 5 + 1 + 6 = 12 for "BEGIN:VEVENT", also keeps the index of the colon below
    // inside the line.
    if (line.size() != verb.size() + 1 + name.size()) return false;
    return linux_host::equalsIgnoringCase(line.substr(0, verb.size()), verb) && line[verb.size()] == ':' &&
           linux_host::equalsIgnoringCase(line.substr(verb.size() + 1), name);
}

// The property name of a content line, without its group ("item1.TEL" gives "TEL").
std::string_view propertyName(std::string_view line) {
    std::size_t end = line.find_first_of(":;");
    // Text with neither separator gets an empty name, which equals neither AGENT nor UID.
    if (end == std::string_view::npos) return {};
    std::string_view name = line.substr(0, end);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

class LineReader {
public:
    explicit LineReader(std::string_view data) : data_(data) {}
    bool next(std::string_view& line) {
        if (position_ >= data_.size()) return false;
        std::size_t end = data_.find('\n', position_);
        if (end == std::string_view::npos) end = data_.size();
        line = data_.substr(position_, end - position_);
        // Some phones end their lines with two carriage returns: none belongs to the line.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // After a last line without a line break this lies past the end, which the check at the
        // top allows for.
        position_ = end + 1;
        return true;
    }

private:
    std::string_view data_;
    std::size_t position_ = 0;
};

// The room a component's buffer is first given at most, past which it grows as it needs.
constexpr std::size_t kMostReserved = 64 * 1024;

void appendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

}  // namespace

std::vector<std::string> splitComponents(std::string_view data, std::string_view name, std::string* timeZones) {
    std::vector<std::string> components;
    std::string current;
    int depth = 0;  // > 1 only inside a vCard 2.1 AGENT, which nests a whole vCard
    bool inTimeZone = false;
    std::string_view previous;
    std::string endLine = "END:" + std::string(name);

    // One buffer builds every component, room for the rest of the file made once, and each
    // component is copied out of it at its size.
    auto close = [&] {
        // The END line is built from the name, not copied, so a component whose own END line is
        // missing closes like the others.
        appendLine(current, endLine);
        components.emplace_back(current);
        current.clear();
        depth = 0;
    };

    LineReader reader(data);
    std::string_view line;
    while (reader.next(line)) {
        if (depth == 0) {
            if (isMarker(line, "BEGIN", name)) {
                depth = 1;
                // The line is a view into data, so the pointer difference is its offset: a
                // BEGIN:VCARD at 4,000 of 10,000 bytes reserves 6,000 + 9 + 2.
                if (current.capacity() == 0)
                    current.reserve(std::min(data.size() - static_cast<std::size_t>(line.data() - data.data()), kMostReserved) +
                                    endLine.size() + 2);
                appendLine(current, line);
            } else if (timeZones != nullptr) {
                // BEGIN is tested before the copy and END after it, so both marker lines reach the
                // time zone text.
                if (isMarker(line, "BEGIN", "VTIMEZONE")) inTimeZone = true;
                if (inTimeZone) appendLine(*timeZones, line);
                if (isMarker(line, "END", "VTIMEZONE")) inTimeZone = false;
            }
        } else if (isMarker(line, "BEGIN", name)) {
            // Only a BEGIN directly after an AGENT line nests; the inner END then lowers the depth
            // to 1 and is copied like other lines.
            if (linux_host::equalsIgnoringCase(propertyName(previous), "AGENT")) {
                ++depth;
                appendLine(current, line);
            } else {
                // close() leaves the depth at 0, so it has to be set again for the component this
                // line opens.
                close();
                depth = 1;
                appendLine(current, line);
            }
        } else if (isMarker(line, "END", name)) {
            if (--depth == 0) {
                close();
            } else {
                appendLine(current, line);
            }
        } else if (depth == 1 && isMarker(line, "END", "VCALENDAR")) {
            // A component still open when its calendar ends is closed here, and the END:VCALENDAR
            // line stays out of it.
            close();
        } else {
            appendLine(current, line);
        }
        previous = line;
    }
    if (depth > 0) close();
    return components;
}

std::string foldLongLines(std::string_view component, std::size_t width) {
    std::string folded;
    // Each fold adds three bytes, a line break and a blank. The width must not be 0, as it divides
    // here.
    folded.reserve(component.size() + component.size() / width * 3);
    LineReader reader(component);
    std::string_view line;
    while (reader.next(line)) {
        while (line.size() > width) {
            // The cut moves back while it points at a UTF-8 continuation byte: with width 75 and a
            // two-byte character at 74 and 75, it becomes 74. It stops at 1, so each round
            // shortens the line.
            std::size_t cut = width;
            while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            folded.append(line.substr(0, cut));
            folded.append("\r\n ");
            line.remove_prefix(cut);
        }
        appendLine(folded, line);
    }
    return folded;
}

bool hasUidLine(std::string_view component) {
    LineReader reader(component);
    std::string_view line;
    while (reader.next(line)) {
        // A continuation line belongs to the property before it, so "UID:" inside folded text does
        // not count.
        if (line.empty() || line.front() == ' ' || line.front() == '\t') continue;
        if (!linux_host::equalsIgnoringCase(propertyName(line), "UID")) continue;
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && !trimmedLine(line.substr(colon + 1)).empty()) return true;
    }
    return false;
}

}  // namespace platform::pimstore
