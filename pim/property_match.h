// How the personal-information searches match a property text read from the store.
#pragma once

#include <string>

namespace quarrix {

// With foldCase the text is upper-cased in place first; the query the caller passes is
// already folded the same way. The whole text is tested, not a field-width copy.
bool textPropertyHolds(std::u16string& text, const char16_t* query, bool foldCase);
bool phonePropertyHolds(std::u16string& text, const char16_t* query, bool foldCase);

// Upper-cases the engine's own copy of the query when case is ignored; returns whether it did.
bool foldQueryForSearch(char16_t* query);

}  // namespace quarrix
