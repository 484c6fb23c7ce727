// Simple one-to-one upper-casing, unit by unit, from the C library's Unicode tables. The
// table is built once; ASCII takes a fast path.
#include <clocale>
#include <cstddef>
#include <cwctype>
#include <locale.h>
#include <memory>

#include "platform/text_case.h"

namespace platform {

namespace {

bool isSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

struct UpperTable {
    char16_t upper[0x10000];

    UpperTable() {
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        for (uint32_t unit = 0; unit < 0x10000; ++unit) {
            uint32_t mapped = unit;
            if (unit >= u'a' && unit <= u'z') {
                mapped = unit - 0x20;
            } else if (utf8 != static_cast<locale_t>(0) && unit >= 0x80 && !isSurrogate(unit)) {
                mapped = static_cast<uint32_t>(towupper_l(static_cast<wint_t>(unit), utf8));
                // One unit must stay one unit.
                if (mapped > 0xFFFF || isSurrogate(mapped)) mapped = unit;
            }
            upper[unit] = static_cast<char16_t>(mapped);
        }
        if (utf8 != static_cast<locale_t>(0)) freelocale(utf8);
    }
};

const UpperTable& upperTable() {
    static const std::unique_ptr<UpperTable> table = std::make_unique<UpperTable>();
    return *table;
}

}  // namespace

const char16_t* upperCaseTable() { return upperTable().upper; }

char16_t* upperInPlace(char16_t* text) {
    if (text == nullptr) return text;
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    // ASCII first, in a loop without branches that the compiler turns into vector code; the
    // table serves only texts that hold something else.
    char16_t seen = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        seen |= c;
        text[i] = static_cast<char16_t>(c - (static_cast<char16_t>(c - u'a') < 26 ? 0x20 : 0));
    }
    if ((seen & 0xFF80) != 0) {
        const char16_t* upper = upperTable().upper;
        // Mostly ASCII with a letter here and there: runs of sixteen ASCII units are passed
        // over in a test the compiler vectorises.
        std::size_t i = 0;
        while (i < length) {
            if (i + 16 <= length) {
                char16_t block = 0;
                for (std::size_t k = 0; k < 16; ++k) block |= text[i + k];
                if ((block & 0xFF80) == 0) {
                    i += 16;
                    continue;
                }
            }
            const std::size_t end = i + 16 <= length ? i + 16 : length;
            for (; i < end; ++i) {
                if (text[i] >= 0x80) text[i] = upper[text[i]];
            }
        }
    }
    return text;
}

}  // namespace platform
