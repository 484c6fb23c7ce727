// The content test of help pages: does a file's raw content hold the query?
#pragma once

namespace quarrix {

// Reads the file in chunks (each overlapping the last by the query's length less one byte),
// so a page of any size is searched in bounded memory with the same answer as a search of
// the whole page at once. Compares exactly, byte by byte, up to the first zero byte. A file
// that cannot be opened or read finds nothing.
bool pageContainsQuery(const char16_t* devicePath, const char16_t* query);

}  // namespace quarrix
