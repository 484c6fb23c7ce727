// The telephone-number test: the query against a number with its punctuation left out.
#pragma once

namespace quarrix {

// True when query occurs as one run in text once every "(", ")", "-", "+" and blank of the
// text is left out; the query is taken as it is. An absent or empty text or query is found
// nowhere. Numbers of any length are tested whole.
bool phoneTextContains(const char16_t* text, const char16_t* query);

}  // namespace quarrix
