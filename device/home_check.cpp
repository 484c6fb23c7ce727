/*
 * Builds the text of the home check from sources already found, asking the caller's callback for
 * the words about each one. homeReport first collects the programs in order of first appearance,
 * then sorts each program's sources into groups by heading and joins them into one line. A path
 * that one program uses for both calendar and tasks is told once: the calendar source takes the
 * joint heading and the tasks source is skipped.
 */
#include "device/home_check.h"

#include <vector>

#include "device/host_text.h"

namespace device {

namespace {

// A source as its program's line names it: a store by its name, a book in a program's own
// folder by its place there, anything else by its path.
std::string label(const DataSource& source, const HomeEnvironment& names) {
    if (!source.within.empty() && source.kind == DataKind::Mail) return source.storeName;
    // The slash is part of the test, so that with within as /a/b the path /a/b/work gives work,
    // while the sibling /a/bc does not match.
    if (!source.within.empty() && source.path.starts_with(source.within + "/"))
        return source.path.substr(source.within.size() + 1);
    return names.shown(source.path);
}

struct KindGroup {
    std::string heading;  // "contacts", "calendar and tasks", ...
    std::vector<std::string> items;
};

// Adds the item to the group with this heading, or opens a new group at the end, so headings stand
// in the order in which they first came up.
void addTo(std::vector<KindGroup>& groups, const std::string& heading, std::string item) {
    for (KindGroup& group : groups) {
        if (group.heading != heading) continue;
        group.items.push_back(std::move(item));
        return;
    }
    groups.push_back({heading, {std::move(item)}});
}

const char* kindHeading(DataKind kind) {
    switch (kind) {
    case DataKind::Contacts: return "contacts";
    case DataKind::Calendar: return "calendar";
    case DataKind::Tasks: return "tasks";
    case DataKind::Mail: return "mail";
    }
    return "";
}

// Whether the same path is also the program's source of tasks: then one item says both.
bool alsoTasks(const std::vector<DataSource>& sources, const DataSource& calendar) {
    for (const DataSource& other : sources)
        if (other.kind == DataKind::Tasks && other.program == calendar.program && other.path == calendar.path) return true;
    return false;
}

// The counterpart of alsoTasks. Both must compare the same fields: otherwise a tasks source could
// be skipped with no calendar item to speak for it under the joint heading.
bool alsoCalendar(const std::vector<DataSource>& sources, const DataSource& tasks) {
    for (const DataSource& other : sources)
        if (other.kind == DataKind::Calendar && other.program == tasks.program && other.path == tasks.path) return true;
    return false;
}

}  // namespace

std::string homeReport(const HomeSources& home, const SourceDetail& detail) {
    const HomeEnvironment names{home.home, {}};
    std::string text = "home: " + escaped(home.home) + "\n";
    std::vector<std::string> programs;
    for (const DataSource& source : home.sources) {
        bool seen = false;
        for (const std::string& program : programs) seen |= program == source.program;
        if (!seen) programs.push_back(source.program);
    }
    text += programs.empty() ? "found: nothing\n" : "found:\n";
    for (const std::string& program : programs) {
        std::vector<KindGroup> groups;
        for (const DataSource& source : home.sources) {
            if (source.program != program) continue;
            if (source.kind == DataKind::Tasks && alsoCalendar(home.sources, source)) continue;
            const char* heading =
                source.kind == DataKind::Calendar && alsoTasks(home.sources, source) ? "calendar and tasks" : kindHeading(source.kind);
            std::string item = escaped(label(source, names));
            const std::string words = detail(source);
            if (!words.empty()) item += " " + words;
            if (!source.alsoNamedBy.empty()) {
                item += " [also named by ";
                for (std::size_t i = 0; i < source.alsoNamedBy.size(); ++i)
                    item += (i > 0 ? ", " : "") + escaped(source.alsoNamedBy[i]);
                item += "]";
            }
            addTo(groups, heading, std::move(item));
        }
        std::string line = "  " + escaped(program) + ":";
        // Semicolons part the groups and commas the items within one: "  khal: calendar A, B;
        // tasks C".
        for (std::size_t g = 0; g < groups.size(); ++g) {
            line += (g > 0 ? "; " : " ") + groups[g].heading + " ";
            for (std::size_t i = 0; i < groups[g].items.size(); ++i) line += (i > 0 ? ", " : "") + groups[g].items[i];
        }
        text += line + "\n";
    }
    if (!home.emptyPlaces.empty()) text += "looked at, nothing found:\n";
    for (const EmptyPlace& place : home.emptyPlaces)
        text += "  " + escaped(place.program) + ": " + escaped(names.shown(place.path)) + " (" + escaped(place.finding) + ")\n";
    return text;
}

}  // namespace device
