// The "Help" and "Note" runs and their rows.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Keeps the query as typed for the exact comparisons, searches the help pages and lists them.
void runHelpSearch(char16_t* query, ResultRowSink& rows);

// Writes one row per help hit at positions 0, 1, ...: the name, and the path, three blanks and
// the page's date. Empties the display texts once listed (openPath stays for opening).
void listHelpHits(ResultRowSink& rows);

void runNoteSearch(char16_t* query, ResultRowSink& rows);

// Writes one row per note hit at positions 0, 1, ...: the name, and "Note", three blanks and
// the date. Empties the display texts once listed (fullPath stays for opening).
void listNoteHits(ResultRowSink& rows);

}  // namespace quarrix
