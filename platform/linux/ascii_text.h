// The ASCII rules that mail header fields, vCard and iCalendar property names and the store
// folders' names are read by: letter case is that of A to Z only, whatever the bytes above
// ASCII are (the C library's toupper() would ask the locale for every character), and a blank
// is a space or a tab (line breaks are the caller's to handle). Small enough to be inlined
// into the loops over every line of every file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::linux_host {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with its ASCII letters in lower case.
inline std::string lowerAsciiCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// Whether a and b are the same text but for the case of ASCII letters.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whether text holds part, but for the case of ASCII letters.
constexpr bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (equalsIgnoringCase(text.substr(i, part.size()), part)) return true;
    return false;
}

}  // namespace platform::linux_host
