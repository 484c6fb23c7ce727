#include "tests/support/text.h"

#include <cstdio>

#include "platform/linux/utf.h"

namespace testing_support {

using platform::linux_host::appendUtf8;
using platform::linux_host::decodeUtf16;

// A lone surrogate shows as \uXXXX, so that an assertion's message tells which unit it is.
std::string utf8(const char16_t* text) {
    std::string out;
    if (text == nullptr) return out;
    std::size_t size = 0;
    while (text[size] != 0) ++size;
    for (std::size_t i = 0; i < size;) {
        char32_t code;
        const int length = decodeUtf16(text + i, size - i, code);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
            out += escaped;
            ++i;
            continue;
        }
        appendUtf8(out, code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string utf8(const std::u16string& text) { return utf8(text.c_str()); }

// A byte outside a valid sequence becomes U+FFFD.
std::u16string utf16(const std::string& text) { return platform::linux_host::toUtf16Replacing(text); }

}  // namespace testing_support
