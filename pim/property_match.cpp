/*
 * Matches property texts against a query, where foldQueryForSearch runs first and its result is
 * passed on as foldCase so both sides are folded alike.
 */
#include "pim/property_match.h"

#include "core/search_options.h"
#include "core/text_match.h"
#include "pim/phone_match.h"
#include "platform/text_case.h"

namespace quarrix {

bool textPropertyHolds(std::u16string& text, const char16_t* query, bool foldCase) {
    // Changes the caller's string, so a caller that still needs the original spelling passes a
    // copy.
    if (foldCase) platform::upperInPlace(text.data());
    return containsQuery(text.c_str(), query);
}

bool phonePropertyHolds(std::u16string& text, const char16_t* query, bool foldCase) {
    if (foldCase) platform::upperInPlace(text.data());
    return phoneTextContains(text.c_str(), query);
}

bool foldQueryForSearch(char16_t* query) {
    if (searchOptions.matchCase != 0) return false;
    platform::upperInPlace(query);
    return true;
}

}  // namespace quarrix
