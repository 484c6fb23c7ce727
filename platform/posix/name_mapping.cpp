#include "platform/posix/name_mapping.h"

namespace platform {

namespace {

constexpr char16_t kMappedBackslash = 0xF05C;
constexpr char16_t kEscapedByte = 0xDC80;  // U+DC80 + byte, for bytes 0x80..0xFF

// Length of the valid UTF-8 sequence at s (1 to 4) and its code point, or 0 when the bytes
// there are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
int decodeUtf8(const unsigned char* s, std::size_t available, char32_t& code) {
    const unsigned char b0 = s[0];
    int length;
    char32_t minimum;
    if (b0 < 0x80) { code = b0; return 1; }
    if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; code = b0 & 0x1F; minimum = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; code = b0 & 0x0F; minimum = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; code = b0 & 0x07; minimum = 0x10000; }
    else return 0;
    if (static_cast<std::size_t>(length) > available) return 0;
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (s[i] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void appendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

long hostNameToDevice(const char* name, std::size_t size, char16_t* out, std::size_t capacity) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    std::size_t units = 0;
    auto put = [&](char16_t unit) {
        if (units + 1 >= capacity) return false;
        out[units++] = unit;
        return true;
    };
    for (std::size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            if (!put(bytes[i] == '\\' ? kMappedBackslash : bytes[i])) return -1;
            ++i;
            continue;
        }
        char32_t code;
        const int length = decodeUtf8(bytes + i, size - i, code);
        if (length == 0 || code == kMappedBackslash) {
            // Escape every byte of an invalid sequence (or of U+F05C) one by one.
            const std::size_t count = length == 0 ? 1 : static_cast<std::size_t>(length);
            for (std::size_t k = 0; k < count; ++k) {
                if (!put(static_cast<char16_t>(kEscapedByte + bytes[i + k] - 0x80))) return -1;
            }
            i += count;
            continue;
        }
        if (code >= 0x10000) {
            if (!put(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)))) return -1;
            if (!put(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)))) return -1;
        } else if (!put(static_cast<char16_t>(code))) {
            return -1;
        }
        i += static_cast<std::size_t>(length);
    }
    if (capacity == 0) return -1;
    out[units] = 0;
    return static_cast<long>(units);
}

bool deviceTextToHost(const char16_t* text, std::size_t length, std::string& out) {
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (unit == kMappedBackslash) {
            out += '\\';
        } else if (unit >= kEscapedByte && unit <= kEscapedByte + 0x7F) {
            out += static_cast<char>(unit - kEscapedByte + 0x80);
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= length || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            appendUtf8(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        } else {
            appendUtf8(unit, out);
        }
    }
    return true;
}

}  // namespace platform
