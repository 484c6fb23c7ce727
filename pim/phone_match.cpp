#include "pim/phone_match.h"

namespace quarrix {

namespace {

bool isNumberPunctuation(char16_t unit) {
    return unit == u'(' || unit == u')' || unit == u'-' || unit == u'+' || unit == u' ';
}

// Steps past punctuation, so that every start and every comparison sees the stripped text
// without a copy of it being made.
const char16_t* skipPunctuation(const char16_t* text) {
    while (*text != 0 && isNumberPunctuation(*text)) ++text;
    return text;
}

}  // namespace

bool phoneTextContains(const char16_t* text, const char16_t* query) {
    if (text == nullptr || query == nullptr || *query == 0) return false;
    for (const char16_t* start = skipPunctuation(text); *start != 0; start = skipPunctuation(start + 1)) {
        const char16_t* unit = start;
        const char16_t* wanted = query;
        while (*wanted != 0 && *unit != 0 && *unit == *wanted) {
            ++wanted;
            unit = skipPunctuation(unit + 1);
        }
        if (*wanted == 0) return true;
        if (*unit == 0) return false;  // the rest of the text is shorter than the query
    }
    return false;
}

}  // namespace quarrix
