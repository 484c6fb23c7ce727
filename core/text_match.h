// The text tests every search shares. All are exact, unit by unit; case folding is the
// caller's (upper-case both sides first when case is ignored).
#pragma once

#include <cstddef>

namespace quarrix {

// True when query occurs in text. Either null gives false; an empty query is found in
// every present text.
bool containsQuery(const char16_t* text, const char16_t* query);

// True when query occurs in the byte text content (bytes before its first zero byte),
// each query unit compared with a byte by its low 8 bits. Never folds case.
bool contentContainsQuery(const unsigned char* content, const char16_t* query);

// The same test on `size` bytes that need not be zero-terminated; the scan still ends at
// the first zero byte among them.
bool contentContainsQuery(const unsigned char* content, std::size_t size, const char16_t* query);

// True when name ends with suffix; an empty suffix gives true.
bool endsWithSuffix(const char16_t* name, const char16_t* suffix);

// The query as the bytes the content test compares: the low 8 bits of each unit. Writes at
// most capacity bytes and returns the query's length (0 for a null query).
std::size_t queryContentBytes(const char16_t* query, unsigned char* bytes, std::size_t capacity);

// Finds the bytes `pattern` (length m, m >= 1) in `data` (length n); the scan a content
// test runs once it knows where the zero byte is.
bool containsBytes(const unsigned char* data, std::size_t n, const unsigned char* pattern, std::size_t m);

}  // namespace quarrix
