// Host names are bytes; device names are UTF-16. Every host name maps to a device name and
// back to the very same bytes: valid UTF-8 converts as it is, a "\" becomes U+F05C, and each
// byte that is not part of valid UTF-8 becomes U+DC80 + byte (so does the UTF-8 of U+F05C
// itself, which would otherwise come back as a "\").
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes the device form of the host name (size bytes) into out (capacity units, terminator
// included). Returns the units written, or -1 when it does not fit.
long hostNameToDevice(const char* name, std::size_t size, char16_t* out, std::size_t capacity);

// Appends the host bytes of the device text (length units) to out. False when the text holds
// a unit that no host name maps to (a lone surrogate outside U+DC80..U+DCFF).
bool deviceTextToHost(const char16_t* text, std::size_t length, std::string& out);

}  // namespace platform
