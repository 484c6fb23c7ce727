// Cuts a vCard or iCalendar file into its components (each vCard, each VEVENT or VTODO) so
// that every one is read on its own: a broken one costs only itself, and the file order is
// kept whatever the parser does with its collections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::pimstore {

// Every component named `name` ("VCARD", "VEVENT", "VTODO"), in file order, from its BEGIN
// line to its END line, each line ended with CRLF whatever the file ends it with (LF, CRLF,
// or the CR CR LF of some phones). A component that is not closed ends where the
// next one begins or at the end of the file, and is closed there. When `timeZones` is
// given, every VTIMEZONE of the file is appended to it.
std::vector<std::string> splitComponents(std::string_view data, std::string_view name,
                                         std::string* timeZones = nullptr);

// The component with every content line longer than `width` bytes folded into
// continuation lines, which a reader unfolds to the same line: the iCalendar parser takes
// time that grows with the square of a line's length, and a 10 MB notes line would stall it.
// Folds fall between whole UTF-8 characters.
std::string foldLongLines(std::string_view component, std::size_t width);

// True when the component has a UID property line with a value.
bool hasUidLine(std::string_view component);

}  // namespace platform::pimstore
