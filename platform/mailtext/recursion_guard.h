// GMime parses nested address groups ("g:g:g:…") and nested MIME parts by recursion, one
// stack frame per level, so a message built to nest tens of thousands of levels would end the
// whole process. These checks keep such input away from it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::mailtext {

// Looks at a message's bytes as they arrive, chunk by chunk, for more nesting than any real
// message has: group separators in one address header, or multipart and message parts. Only
// the names of lines and the values of address and Content-Type fields are looked at; the
// rest of every other line is passed over at the speed of a search for its end.
class RecursionHazardScan {
public:
    void feed(std::string_view bytes);
    bool hazardous() const { return hazardous_; }

private:
    void step(char c);
    void classifyHeader();
    void countNestingType();

    enum class Place { LineStart, Name, Value };
    Place place_ = Place::LineStart;
    char name_[16] = {};
    std::size_t nameLength_ = 0;
    bool addressHeader_ = false;  // the header being read (continuation lines too) lists addresses
    bool typeHeader_ = false;     // it is a Content-Type
    std::size_t separators_ = 0;
    char type_[10] = {};  // the start of a Content-Type value, in lower case
    std::size_t typeLength_ = 0;
    bool typeCounted_ = false;
    std::size_t nestingParts_ = 0;
    bool hazardous_ = false;
    bool skipping_ = false;  // the rest of the line matters to no guard
};

bool hasRecursionHazard(std::string_view bytes);

// The message (or its header block) with the group separators of every address header that
// holds too many of them turned into blanks, so GMime reads it as a flat list; the bytes
// themselves when none does. Changed bytes are kept in copy.
std::string_view withFlatAddressGroups(std::string_view block, std::string& copy);

}  // namespace platform::mailtext
