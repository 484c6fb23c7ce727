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

// All bits set when the unit is one of the four forms.
char16_t isForm(char16_t unit, const char16_t (&forms)[4]) {
    return static_cast<char16_t>(same(unit, forms[0]) | same(unit, forms[1]) | same(unit, forms[2]) | same(unit, forms[3]));
}

// Nonzero when one of the block's units is value.
char16_t blockHolds(const char16_t* block, char16_t value) {
    char16_t seen = 0;
    for (std::size_t k = 0; k < kBlock; ++k) seen |= same(block[k], value);
    return seen;
}

// Nonzero when one of the block's units is a form of the first unit or the terminator.
char16_t blockHasCandidate(const char16_t* block, const char16_t (&firsts)[4]) {
    char16_t seen = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char16_t t = block[k];
        seen |= static_cast<char16_t>(isForm(t, firsts) | same(t, 0));
    }
    return seen;
}

// The same for the first two units together, which passes over the blocks where the first
// letter is common but the pair is not; reads one unit past the block.
char16_t blockHasPair(const char16_t* block, const char16_t (&firsts)[4], const char16_t (&seconds)[4]) {
    char16_t seen = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char16_t t = block[k];
        seen |= static_cast<char16_t>((isForm(t, firsts) & isForm(block[k + 1], seconds)) | same(t, 0));
    }
    return seen;
}

}  // namespace

// The units whose upper-case form is target, into forms (unused slots repeat the first, so
// that the scan compares with four values always); returns how many there are, or
// kFirstCapacity + 1 when there are more than it holds.
// The mapping is passed over a block at a time, as the text is: a search prepares this for
// every folder, and the table has 65 536 entries.
std::size_t FoldedQuery::collectForms(char16_t target, char16_t (&forms)[kFirstCapacity]) const {
    std::size_t count = 0;
    for (std::size_t block = 0; block < kUnitValues; block += kBlock) {
        if (blockHolds(upper_ + block, target) == 0) continue;
        // Unit 0 is the terminator and never part of a match, whatever it maps to.
        for (std::size_t unit = block == 0 ? 1 : block; unit < block + kBlock; ++unit) {
            if (upper_[unit] != target) continue;
            if (count == kFirstCapacity) return kFirstCapacity + 1;
            forms[count++] = static_cast<char16_t>(unit);
        }
    }
    for (std::size_t i = count; i < kFirstCapacity && count > 0; ++i) forms[i] = forms[0];
    return count;
}

FoldedQuery::FoldedQuery(const char16_t* upperQuery, const char16_t* upper) : query_(upperQuery), upper_(upper) {
    if (query_ == nullptr) return;
    while (query_[length_] != 0) ++length_;
    if (length_ == 0) return;
    firstCount_ = collectForms(query_[0], firsts_);
    if (length_ < 2 || firstCount_ == 0 || firstCount_ > kFirstCapacity) return;
    const std::size_t secondCount = collectForms(query_[1], seconds_);
    if (secondCount == 0) firstCount_ = 0;  // no text unit can stand for the second unit
    pairs_ = secondCount >= 1 && secondCount <= kFirstCapacity;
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
// the scan. The block test looks for the forms of the first unit (or of the first two) and
// the terminator together.
bool FoldedQuery::scanForFirsts(const char16_t* text, std::size_t starts) const {
    bool ended = false;
    std::size_t i = 0;
    for (; i + kBlock <= starts; i += kBlock) {
        // With a query of two units or more, the unit after the block is still in the text.
        const char16_t candidate =
            pairs_ ? blockHasPair(text + i, firsts_, seconds_) : blockHasCandidate(text + i, firsts_);
        if (candidate == 0) continue;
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
