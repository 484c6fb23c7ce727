// Upper-casing of UTF-16 text, the device's simple one-to-one mapping.
#pragma once

namespace platform {

// Replaces every unit of the zero-terminated text by its simple upper-case form, in place.
// The length never changes; surrogate units stay as they are. Returns the text; a null
// text is returned as it is.
char16_t* upperInPlace(char16_t* text);

// The same mapping as a table of 0x10000 units: entry u is the upper-case form upperInPlace
// gives the unit u. Built on first use and kept for the life of the process.
const char16_t* upperCaseTable();

}  // namespace platform
