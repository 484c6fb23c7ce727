// The "File Name" run and its rows.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Searches the whole file system for the query (which may come back upper-cased) and lists
// the hits.
void runFileNameSearch(char16_t* query, ResultRowSink& rows);

// Writes one row per hit of the last file search at positions 0, 1, ...: the name, and the
// kind label, date and size. Empties the hits' display texts once listed (the path stays
// for opening) and marks the table listed.
void listFileHits(ResultRowSink& rows);

}  // namespace quarrix
