// The containment test with case ignored, run on the text as it is. The search's rule is to
// upper-case the field and the query and then compare them exactly; converting every unit of
// a long field costs as much as the scan itself, so this test instead compares each text unit
// through the mapping where it is looked at: text unit t matches query unit q when
// upper[t] == q. The result is the same as upper-casing the text first, for every text.
#pragma once

#include <cstddef>

namespace quarrix {

class FoldedQuery {
public:
    // `upperQuery` is the query already in upper case (the search converts it once) and must
    // outlive this object, as must `upper`, the mapping of every unit value (0x10000 entries).
    // Prepares, once, the text units whose upper-case forms are the query's first two units.
    FoldedQuery(const char16_t* upperQuery, const char16_t* upper);

    // True when upperInPlace(text) would contain the query. The text ends at its first zero
    // unit or after `limit` units, whichever comes first: a caller that knows only how many
    // units it wrote passes that number, and a zero among them still ends the text. A null
    // text or query gives false; an empty query is found in every present text.
    [[nodiscard]] bool foundIn(const char16_t* text, std::size_t limit) const;

private:
    // Up to four units map to one upper-case letter (I: i, I and dotless i; S: s, S and long
    // s; Greek iota: four). More than that, and the scan looks every unit up instead.
    static constexpr std::size_t kFirstCapacity = 4;

    std::size_t collectForms(char16_t target, char16_t (&forms)[kFirstCapacity]) const;
    bool matchesAt(const char16_t* start) const;
    bool scanForFirsts(const char16_t* text, std::size_t starts) const;
    bool scanThroughTable(const char16_t* text, std::size_t starts) const;
    bool testUnit(const char16_t* at, bool& ended) const;

    const char16_t* query_;
    std::size_t length_ = 0;
    const char16_t* upper_;
    char16_t firsts_[kFirstCapacity] = {};
    std::size_t firstCount_ = 0;  // kFirstCapacity + 1: too many to compare directly
    char16_t seconds_[kFirstCapacity] = {};
    bool pairs_ = false;  // the scan tests the forms of the first two units together
};

}  // namespace quarrix
