#include "core/folded_query.h"

namespace quarrix {

namespace {

constexpr std::size_t kUnitValues = 0x10000;

// Units tested in one pass of the candidate scan: a branch-free test of a block that the
// compiler turns into vector compares, so that text without the first unit costs a few
// instructions per block.
constexpr std::size_t kBlock = 32;

// All bits set when the unit equals the value. Kept in 16 bits: compares of 16-bit lanes
// are what the vectoriser recognises (a bool or int accumulator stays scalar).
constexpr char16_t same(char16_t unit, char16_t value) {
    return static_cast<char16_t>(-static_cast<int>(unit == value));
}

// Nonzero when one of the block's units is a, b, c, d or the terminator.
char16_t blockHasCandidate(const char16_t* block, char16_t a, char16_t b, char16_t c, char16_t d) {
    char16_t seen = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char16_t t = block[k];
        seen |= static_cast<char16_t>(same(t, a) | same(t, b) | same(t, c) | same(t, d) | same(t, 0));
    }
    return seen;
}

}  // namespace

FoldedQuery::FoldedQuery(const char16_t* upperQuery, const char16_t* upper) : query_(upperQuery), upper_(upper) {
    if (query_ == nullptr) return;
    while (query_[length_] != 0) ++length_;
    if (length_ == 0) return;
    const char16_t first = query_[0];
    // Unit 0 is the terminator and never part of a match, whatever it maps to.
    for (std::size_t unit = 1; unit < kUnitValues; ++unit) {
        if (upper_[unit] != first) continue;
        if (firstCount_ < kFirstCapacity) firsts_[firstCount_] = static_cast<char16_t>(unit);
        ++firstCount_;
    }
    if (firstCount_ > kFirstCapacity) {
        firstCount_ = kFirstCapacity + 1;
        return;
    }
    // Unused slots repeat a unit found, so the scan compares with four values always.
    for (std::size_t i = firstCount_; i < kFirstCapacity && firstCount_ > 0; ++i) firsts_[i] = firsts_[0];
}

// A zero unit never matches a query unit (its upper-case form is zero), so a match cannot run
// past the terminator.
bool FoldedQuery::matchesAt(const char16_t* start) const {
    for (std::size_t j = 1; j < length_; ++j) {
        if (upper_[start[j]] != query_[j]) return false;
    }
    return true;
}

// Whether a match starts at `at`; sets `ended` at the terminator, where the scan must stop.
bool FoldedQuery::testUnit(const char16_t* at, bool& ended) const {
    if (*at == 0) {
        ended = true;
        return false;
    }
    return upper_[*at] == query_[0] && matchesAt(at);
}

// `starts` is the number of start positions the limit leaves; a terminator before them ends
// the scan. The block test looks for the first unit's forms and the terminator together.
bool FoldedQuery::scanForFirsts(const char16_t* text, std::size_t starts) const {
    const char16_t a = firsts_[0];
    const char16_t b = firsts_[1];
    const char16_t c = firsts_[2];
    const char16_t d = firsts_[3];
    bool ended = false;
    std::size_t i = 0;
    for (; i + kBlock <= starts; i += kBlock) {
        if (blockHasCandidate(text + i, a, b, c, d) == 0) continue;
        for (std::size_t k = 0; k < kBlock; ++k) {
            if (testUnit(text + i + k, ended)) return true;
            if (ended) return false;
        }
    }
    for (; i < starts; ++i) {
        if (testUnit(text + i, ended)) return true;
        if (ended) return false;
    }
    return false;
}

bool FoldedQuery::scanThroughTable(const char16_t* text, std::size_t starts) const {
    bool ended = false;
    for (std::size_t i = 0; i < starts; ++i) {
        if (testUnit(text + i, ended)) return true;
        if (ended) return false;
    }
    return false;
}

bool FoldedQuery::foundIn(const char16_t* text, std::size_t limit) const {
    if (text == nullptr || query_ == nullptr) return false;
    if (length_ == 0) return true;
    if (length_ > limit || firstCount_ == 0) return false;
    return firstCount_ <= kFirstCapacity ? scanForFirsts(text, limit - length_ + 1)
                                         : scanThroughTable(text, limit - length_ + 1);
}

}  // namespace quarrix
