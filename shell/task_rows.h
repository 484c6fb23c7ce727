// The rows of a "Tasks" listing, and opening one of them.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Writes one row per hit of the last task search at firstPosition, firstPosition + 1, ...:
// the subject, and "Task", three blanks and the date range. The hits' display texts are
// emptied once listed.
void listTaskHits(ResultRowSink& sink, int firstPosition);

// Shows task hit `index` in the store's viewer; nothing for an index outside the hits.
void openTaskHit(int index);

}  // namespace quarrix
