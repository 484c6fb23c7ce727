// Test helpers for UTF-16 texts.
#pragma once

#include <string>

namespace testing_support {

// UTF-8 of a UTF-16 text, for assertions and their messages; a unit that is not part of a
// valid pair shows as \uXXXX.
std::string utf8(const char16_t* text);
std::string utf8(const std::u16string& text);

// UTF-16 of a UTF-8 text; a byte outside a valid sequence becomes U+FFFD.
std::u16string utf16(const std::string& text);

}  // namespace testing_support
