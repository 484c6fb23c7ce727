#include "platform/posix/name_mapping.h"

#include <cstdint>
#include <cstring>

#include "platform/linux/utf.h"

namespace platform {

using linux_host::appendUtf8;
using linux_host::decodeUtf16;
using linux_host::decodeUtf8;
using linux_host::putUtf16;

namespace {

constexpr char16_t kMappedBackslash = 0xF05C;
constexpr char16_t kEscapedByte = 0xDC80;  // U+DC80 + byte, for bytes 0x80..0xFF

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
        // Eight bytes at a time while they are ASCII and none is a backslash: most names are.
        while (i + 8 <= size && units + 8 < capacity) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            const uint64_t backslashes = word ^ 0x5C5C5C5C5C5C5C5Cu;  // a zero byte where one was
            const uint64_t zeroByte = (backslashes - 0x0101010101010101u) & ~backslashes;
            if (((word | zeroByte) & 0x8080808080808080u) != 0) break;
            for (std::size_t k = 0; k < 8; ++k) out[units + k] = bytes[i + k];
            units += 8;
            i += 8;
        }
        if (i >= size) break;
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
        if (!putUtf16(code, put)) return -1;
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
        } else {
            // A surrogate that is not half of a pair has no host form: the text is refused.
            char32_t code;
            const int units = decodeUtf16(text + i, length - i, code);
            if (units == 0) return false;
            appendUtf8(out, code);
            i += static_cast<std::size_t>(units) - 1;
        }
    }
    return true;
}

}  // namespace platform
