// UTF-8 and UTF-16, one scalar value at a time, for every place that turns the device's
// UTF-16 into the host's UTF-8 or back. What a caller does with what is not valid (a lone
// surrogate, a byte outside any valid sequence) is its own rule, so these only say where
// that is: a replacement character, an escape, a refusal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::linux_host {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The length (1 to 4) of the well-formed UTF-8 sequence at bytes, with its scalar value in
// code; 0 when the bytes there are not one: a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, or a sequence cut short by the end of available bytes.
inline int decodeUtf8(const unsigned char* bytes, std::size_t available, char32_t& code) {
    const unsigned char lead = bytes[0];
    int length;
    char32_t smallest;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(length) > available) return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (bytes[i] & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || isSurrogate(code)) return 0;
    return length;
}

// The number of units (1 or 2) of the scalar value at units, with it in code; 0 for a
// surrogate that is not half of a pair, with the unit itself in code.
inline int decodeUtf16(const char16_t* units, std::size_t available, char32_t& code) {
    code = units[0];
    if (!isSurrogate(code)) return 1;
    if (isHighSurrogate(code) && available >= 2 && isLowSurrogate(units[1])) {
        code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(units[1]) - 0xDC00);
        return 2;
    }
    return 0;
}

inline void appendUtf8(std::string& out, char32_t code) {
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

// The one or two units of a scalar value, through put(unit), which may refuse a unit (when
// a field is full) by returning false.
template <class Put>
bool putUtf16(char32_t code, Put&& put) {
    if (code < 0x10000) return put(static_cast<char16_t>(code));
    code -= 0x10000;
    return put(static_cast<char16_t>(0xD800 + (code >> 10))) && put(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

inline void appendUtf16(std::u16string& out, char32_t code) {
    putUtf16(code, [&](char16_t unit) {
        out += unit;
        return true;
    });
}

// A whole text for reading, where whatever is not valid shows as U+FFFD: one for each byte
// outside a valid sequence, one for each lone surrogate.
inline std::u16string toUtf16Replacing(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        const int length = decodeUtf8(bytes + i, text.size() - i, code);
        appendUtf16(out, length == 0 ? kReplacementCharacter : code);
        i += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return out;
}

inline std::string toUtf8Replacing(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        const int length = decodeUtf16(text.data() + i, text.size() - i, code);
        appendUtf8(out, length == 0 ? kReplacementCharacter : code);
        i += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace platform::linux_host
