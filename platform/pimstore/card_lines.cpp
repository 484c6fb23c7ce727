/*
 * Splits a card's text into its properties, each with its start, first line and end, where lines
 * that continue a property only move its end. The first lines are views into `card`, which must
 * outlive them.
 */
#include "platform/pimstore/card_lines.h"

#include "platform/linux/ascii_text.h"

namespace platform::pimstore {

std::vector<PropertyLines> propertyLines(std::string_view card) {
    std::vector<PropertyLines> lines;
    bool softBreak = false;
    bool continues = false;  // whether a line that starts with a blank belongs to the last property
    for (std::size_t begin = 0; begin < card.size();) {
        std::size_t end = card.find('\n', begin);
        const std::size_t next = end == std::string_view::npos ? card.size() : end + 1;
        if (end == std::string_view::npos) end = card.size();
        if (end > begin && card[end - 1] == '\r') --end;
        const std::string_view line = card.substr(begin, end - begin);
        const bool endsWithBreak = !line.empty() && line.back() == '=';
        // Tested first because the line after a soft break belongs to the property whatever it
        // starts with, even when empty. A soft break is only set once a property was added, so
        // back() exists.
        if (softBreak) {
            softBreak = endsWithBreak;
            lines.back().end = end;
        } else if (!line.empty() && line[0] != ' ' && line[0] != '\t') {
            const bool quotedPrintable = linux_host::containsIgnoringCase(line.substr(0, line.find(':')), "QUOTED-PRINTABLE");
            lines.push_back(PropertyLines{begin, line, end, quotedPrintable});
            // Only quoted-printable text breaks softly; the '=' that pads base64 must not swallow
            // the next property.
            softBreak = endsWithBreak && quotedPrintable;
            continues = true;
        } else if (!line.empty() && continues) {
            lines.back().end = end;
        } else {
            continues = false;  // an empty line ends the property before it
        }
        begin = next;
    }
    return lines;
}

std::string_view plainName(std::string_view line) {
    const std::size_t end = line.find_first_of(";:");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

}  // namespace platform::pimstore
