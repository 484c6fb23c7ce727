// The rows of a "Contact" listing, and opening one of them.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Writes one row per hit of the last contact search at firstPosition, firstPosition + 1,
// ...: "last name,first name", and company, e-mail address and business phone three blanks
// apart. The hits' display texts are emptied once listed.
void listContactHits(ResultRowSink& sink, int firstPosition);

// Shows contact hit `index` in the store's viewer; nothing for an index outside the hits.
void openContactHit(int index);

}  // namespace quarrix
