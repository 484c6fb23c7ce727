// The rows of an "Appointment" listing, and opening one of them.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Writes one row per hit of the last appointment search at firstPosition, firstPosition +
// 1, ...: the subject, and location, date range and categories three blanks apart. The
// hits' display texts are emptied once listed.
void listAppointmentHits(ResultRowSink& sink, int firstPosition);

// Shows appointment hit `index` in the store's viewer; nothing for an index outside the hits.
void openAppointmentHit(int index);

}  // namespace quarrix
