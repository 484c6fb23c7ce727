// The content lines of one vCard as its parser groups them into properties, for the few
// readings the store makes of a card beside the parser.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::pimstore {

// A property of a card: its first physical line, without its line break, and where its
// last continuation line ends.
struct PropertyLines {
    std::size_t offset;      // where the first line starts in the card
    std::string_view first;  // the first line
    std::size_t end;         // where the last line ends, before its line break
    bool quotedPrintable;    // its continuation lines follow soft breaks, not folding
};

// The properties of a card. A line that starts with a blank continues the one before
// (folding); so do the lines after a quoted-printable value's soft break ("=" at the end),
// whatever they hold.
std::vector<PropertyLines> propertyLines(std::string_view card);

// The name of a property line with its group, if any: up to the first ";" or ":".
std::string_view plainName(std::string_view line);

}  // namespace platform::pimstore
