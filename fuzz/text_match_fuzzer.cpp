// The content and text tests against the plain quadratic scans they stand for, the case-blind
// test against converting both texts first, and the fixed-width field helpers that every
// text read from outside goes through. The input is one
// byte giving the query's length m (0 to 63 units), 2m bytes of query units (little end
// first), and the rest as the content; a query unit 0 ends the query as a terminator would.
// The last byte also gives a field width.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "core/folded_query.h"
#include "core/text_match.h"
#include "platform/text_case.h"

namespace {

bool naiveContent(const unsigned char* content, std::size_t size, const char16_t* query) {
    std::size_t n = 0;
    while (n < size && content[n] != 0) ++n;
    std::size_t m = 0;
    while (query[m] != 0) ++m;
    for (std::size_t i = 0; i + m <= n; ++i) {
        std::size_t j = 0;
        while (j < m && (query[j] & 0xFF) == content[i + j]) ++j;
        if (j == m) return true;
    }
    return false;
}

bool naiveText(const char16_t* text, const char16_t* query) {
    std::size_t n = 0, m = 0;
    while (text[n] != 0) ++n;
    while (query[m] != 0) ++m;
    for (std::size_t i = 0; i + m <= n; ++i) {
        std::size_t j = 0;
        while (j < m && query[j] == text[i + j]) ++j;
        if (j == m) return true;
    }
    return false;
}

bool naiveSuffix(const char16_t* name, const char16_t* suffix) {
    std::size_t n = 0, m = 0;
    while (name[n] != 0) ++n;
    while (suffix[m] != 0) ++m;
    if (m > n) return false;
    for (std::size_t i = 0; i < m; ++i) {
        if (name[n - m + i] != suffix[i]) return false;
    }
    return true;
}

void check(bool condition) {
    if (!condition) std::abort();
}

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `written` units of `field` (from `from` on) are the longest prefix of `source` that fits
// in `room` units without ending between the two units of a pair (a lone high surrogate at
// the cut may go too).
void checkCut(const char16_t* field, std::size_t from, std::size_t written, const char16_t* source, std::size_t room) {
    std::size_t length = 0;
    while (source[length] != 0) ++length;
    const std::size_t longest = std::min(length, room);
    if (longest > 0 && longest < length && isHigh(source[longest - 1])) {
        check(written == longest - 1 || (written == longest && !isLow(source[longest])));
    } else {
        check(written == longest);
    }
    for (std::size_t i = 0; i < written; ++i) check(field[from + i] == source[i]);
    check(field[from + written] == 0);
}

// Fields of exactly `width` units on the heap, so a write past the end is caught.
void checkFields(const char16_t* start, const char16_t* source, std::size_t width) {
    std::vector<char16_t> field(width, 0x7777);
    const std::size_t copied = quarrix::copyTextInto(field.data(), width, source);
    checkCut(field.data(), 0, copied, source, width - 1);
    check(quarrix::textLength(field.data()) == copied);

    quarrix::copyTextInto(field.data(), width, start);
    const std::size_t before = quarrix::textLength(field.data());
    const std::size_t after = quarrix::appendTextInto(field.data(), width, source);
    check(after >= before);
    checkCut(field.data(), before, after - before, source, width - 1 - before);

    const uint64_t value = 0x9E3779B97F4A7C15ull * (width + before);
    std::vector<char16_t> digits(width, 0x7777);
    digits[0] = 0;
    const std::size_t length = quarrix::appendDecimalInto(digits.data(), width, value);
    const std::string text = std::to_string(value);
    check(length == std::min(text.size(), width - 1));  // digits are never surrogates
    for (std::size_t i = 0; i < length; ++i) check(digits[i] == text[i]);
    check(digits[length] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t m = std::min<std::size_t>(data[0] & 0x3F, (size - 1) / 2);
    // Exactly sized copies, so a read past either end is caught.
    std::vector<char16_t> query(m + 1, 0);
    for (std::size_t j = 0; j < m; ++j) query[j] = static_cast<char16_t>(data[1 + 2 * j] | data[2 + 2 * j] << 8);
    const std::size_t offset = 1 + 2 * m;
    const std::size_t contentSize = size - offset;
    std::vector<unsigned char> content(data + offset, data + size);
    std::vector<unsigned char> terminated(content);
    terminated.push_back(0);

    // An empty vector may hand out a null pointer, which means "no content"; an empty
    // content is present all the same.
    const unsigned char* bytes = contentSize > 0 ? content.data() : terminated.data();
    const bool expected = naiveContent(bytes, contentSize, query.data());
    check(quarrix::contentContainsQuery(bytes, contentSize, query.data()) == expected);
    check(quarrix::contentContainsQuery(terminated.data(), query.data()) == expected);

    // The content read as UTF-16 units for the unit-wise tests.
    std::vector<char16_t> text(contentSize / 2 + 1, 0);
    for (std::size_t i = 0; i + 1 < contentSize; i += 2) text[i / 2] = static_cast<char16_t>(content[i] | content[i + 1] << 8);
    check(quarrix::containsQuery(text.data(), query.data()) == naiveText(text.data(), query.data()));
    check(quarrix::endsWithSuffix(text.data(), query.data()) == naiveSuffix(text.data(), query.data()));

    // Case ignored: the test through the mapping against converting both texts first. The
    // text ends at its first zero unit or at a limit the last byte chooses.
    std::vector<char16_t> upperQuery(query);
    platform::upperInPlace(upperQuery.data());
    const std::size_t limit = contentSize / 2 - std::min<std::size_t>(contentSize / 2, data[size - 1] % 4u);
    std::vector<char16_t> upperText(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(limit));
    upperText.push_back(0);
    platform::upperInPlace(upperText.data());
    const quarrix::FoldedQuery folded(upperQuery.data(), platform::upperCaseTable());
    check(folded.foundIn(text.data(), limit) == naiveText(upperText.data(), upperQuery.data()));

    checkFields(query.data(), text.data(), 1 + data[size - 1] % 80u);
    return 0;
}
