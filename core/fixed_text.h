// Fixed-width, zero-terminated UTF-16 text fields: every copy into a field goes through
// these helpers, which cut at the field's width and never split a surrogate pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace quarrix {

// Units before the terminator; 0 for a null text.
std::size_t textLength(const char16_t* text);

// Writes source into a field of `width` units (terminator included), cut to width - 1
// units at most. A null source empties the field. Returns the units written.
std::size_t copyTextInto(char16_t* field, std::size_t width, const char16_t* source);

// Appends source after the field's text, cut at the field's width. Returns the new length.
std::size_t appendTextInto(char16_t* field, std::size_t width, const char16_t* source);

// Appends the decimal digits of value (no sign, no leading zeros).
std::size_t appendDecimalInto(char16_t* field, std::size_t width, uint64_t value);

template <std::size_t N>
std::size_t copyText(char16_t (&field)[N], const char16_t* source) {
    return copyTextInto(field, N, source);
}

template <std::size_t N>
std::size_t appendText(char16_t (&field)[N], const char16_t* source) {
    return appendTextInto(field, N, source);
}

template <std::size_t N>
std::size_t appendDecimal(char16_t (&field)[N], uint64_t value) {
    return appendDecimalInto(field, N, value);
}

template <std::size_t N>
void emptyText(char16_t (&field)[N]) {
    field[0] = 0;
}

// What separates the parts of a row's detail text in the result list.
inline constexpr const char16_t* kDetailSeparator = u"   ";

// The parts one after another with separator between each, cut at the field's width as
// appendText cuts (a null part counts as empty).
template <std::size_t N>
void joinTexts(char16_t (&field)[N], const char16_t* separator, std::initializer_list<const char16_t*> parts) {
    bool first = true;
    for (const char16_t* part : parts) {
        if (first) {
            copyText(field, part);
            first = false;
        } else {
            appendText(field, separator);
            appendText(field, part);
        }
    }
    if (first) emptyText(field);
}

// Equality of two zero-terminated texts, unit by unit.
bool textEquals(const char16_t* a, const char16_t* b);

}  // namespace quarrix
