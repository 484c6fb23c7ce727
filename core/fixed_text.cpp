/*
 * Copies, appends and compares zero-terminated UTF-16 texts in fields of fixed width. Copying and
 * appending both end in writeAt, which cuts the text to fit and terminates it; numbers are turned
 * into digits first and then appended as text.
 */
#include "core/fixed_text.h"

namespace quarrix {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Writes source at field[start], leaving room for the terminator.
std::size_t writeAt(char16_t* field, std::size_t width, std::size_t start, const char16_t* source) {
    if (width == 0) return 0;
    std::size_t length = start;
    // A null source adds nothing: a copy then leaves an empty field, an append the text as it was.
    if (source != nullptr) {
        while (length + 1 < width && *source != 0) field[length++] = *source++;
        // A high surrogate whose partner did not fit would leave half a character.
        if (*source != 0 && length > start && isHighSurrogate(field[length - 1])) --length;
    }
    field[length] = 0;
    return length;
}

}  // namespace

std::size_t textLength(const char16_t* text) {
    if (text == nullptr) return 0;
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

std::size_t copyTextInto(char16_t* field, std::size_t width, const char16_t* source) {
    return writeAt(field, width, 0, source);
}

std::size_t appendTextInto(char16_t* field, std::size_t width, const char16_t* source) {
    if (width == 0) return 0;
    // Stops at the last unit even if no terminator is found, and writeAt then puts one there.
    std::size_t start = 0;
    while (start + 1 < width && field[start] != 0) ++start;
    return writeAt(field, width, start, source);
}

std::size_t appendDecimalInto(char16_t* field, std::size_t width, uint64_t value) {
    // The largest 64-bit value has 20 digits, plus the terminator.
    char16_t digits[21];
    std::size_t count = 0;
    char16_t reversed[20];
    // Runs at least once, so 0 gives "0". Digits come out last first: 206 is stored as 6, 0, 2.
    do {
        reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    digits[count] = 0;
    return appendTextInto(field, width, digits);
}

bool textEquals(const char16_t* a, const char16_t* b) {
    // Null equals only null, not an empty text.
    if (a == nullptr || b == nullptr) return a == b;
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace quarrix
