/*
 * Searches by plain scanning: it finds the first unit or byte of the query and compares the rest
 * from there. The content test narrows the query to low bytes once, in a 64-byte stack buffer, and
 * passes that to the byte scan; a longer query is compared straight from its units.
 */
#include "core/text_match.h"

#include <cstring>

#include "core/fixed_text.h"

namespace quarrix {

bool containsQuery(const char16_t* text, const char16_t* query) {
    if (text == nullptr || query == nullptr) return false;
    const std::size_t m = textLength(query);
    if (m == 0) return true;
    const char16_t first = query[0];
    for (const char16_t* start = text; *start != 0; ++start) {
        if (*start != first) continue;
        std::size_t j = 1;
        while (j < m && start[j] == query[j]) ++j;  // start[j] == 0 ends the match too
        if (j == m) return true;
    }
    return false;
}

std::size_t queryContentBytes(const char16_t* query, unsigned char* bytes, std::size_t capacity) {
    if (query == nullptr) return 0;
    std::size_t m = 0;
    for (; query[m] != 0; ++m) {
        // Counting goes on past capacity, so a result above capacity tells the caller that bytes
        // holds just the beginning of the query.
        if (m < capacity) bytes[m] = static_cast<unsigned char>(query[m] & 0xFF);
    }
    return m;
}

bool containsBytes(const unsigned char* data, std::size_t n, const unsigned char* pattern, std::size_t m) {
    if (m > n) return false;
    const unsigned char first = pattern[0];
    // With n = 10 and m = 3 the starts are 0 to 7, so end is data + 8. The test above keeps n - m
    // from wrapping.
    const unsigned char* end = data + (n - m) + 1;  // last possible start + 1
    const unsigned char* at = data;
    while (at < end) {
        at = static_cast<const unsigned char*>(std::memchr(at, first, static_cast<std::size_t>(end - at)));
        if (at == nullptr) return false;
        // The hit lies at or before data + (n - m), so the m - 1 bytes after it are within the
        // data. With m = 1 nothing is left to compare and the hit is the match.
        if (std::memcmp(at + 1, pattern + 1, m - 1) == 0) return true;
        ++at;
    }
    return false;
}

bool contentContainsQuery(const unsigned char* content, std::size_t size, const char16_t* query) {
    if (content == nullptr || query == nullptr) return false;
    const void* zero = std::memchr(content, 0, size);
    const std::size_t n = zero != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - content) : size;
    unsigned char pattern[64];
    const std::size_t m = queryContentBytes(query, pattern, sizeof pattern);
    if (m == 0) return true;
    if (m > sizeof pattern) {
        // Longer than any query the program passes; compare unit by unit.
        for (std::size_t i = 0; i + m <= n; ++i) {
            std::size_t j = 0;
            while (j < m && static_cast<unsigned char>(query[j] & 0xFF) == content[i + j]) ++j;
            if (j == m) return true;
        }
        return false;
    }
    return containsBytes(content, n, pattern, m);
}

bool contentContainsQuery(const unsigned char* content, const char16_t* query) {
    if (content == nullptr) return false;
    return contentContainsQuery(content, std::strlen(reinterpret_cast<const char*>(content)), query);
}

bool endsWithSuffix(const char16_t* name, const char16_t* suffix) {
    const std::size_t n = textLength(name);
    const std::size_t m = textLength(suffix);
    if (m > n) return false;
    for (std::size_t i = 1; i <= m; ++i) {
        // Compares backwards from the last units; m <= n keeps n - i from wrapping.
        if (name[n - i] != suffix[m - i]) return false;
    }
    return true;
}

}  // namespace quarrix
