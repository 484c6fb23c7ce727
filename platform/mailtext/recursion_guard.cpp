#include "platform/mailtext/recursion_guard.h"

#include <cstring>

namespace platform::mailtext {

namespace {

// Far beyond real mail, far below what overflows the stack (tens of thousands of levels).
constexpr std::size_t kMostGroupSeparators = 1000;
constexpr std::size_t kMostNestingParts = 1000;

constexpr const char* kAddressHeaders[] = {"from",        "sender",      "reply-to",         "to",
                                           "cc",          "bcc",         "resent-from",      "resent-sender",
                                           "resent-to",   "resent-cc",   "resent-bcc",       "resent-reply-to"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool isAddressHeader(std::string_view name) {
    for (const char* known : kAddressHeaders)
        if (name == known) return true;
    return false;
}

}  // namespace

void RecursionHazardScan::feed(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end && !hazardous_) {
        if (skipping_) {
            // The rest of a line no guard looks at: only its end is of interest.
            const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            if (newline == nullptr) return;
            at = static_cast<const char*>(newline);
            skipping_ = false;
        }
        step(*at++);
    }
}

void RecursionHazardScan::classifyHeader() {
    const std::string_view name(name_, nameLength_ <= sizeof name_ ? nameLength_ : 0);
    addressHeader_ = isAddressHeader(name);
    typeHeader_ = name == "content-type";
    separators_ = 0;
    typeLength_ = 0;
    typeCounted_ = false;
}

void RecursionHazardScan::countNestingType() {
    typeCounted_ = true;
    const std::string_view type(type_, typeLength_);
    // Parts of these types hold further parts, which the parser reads by recursion.
    if ((type.starts_with("multipart/") || type.starts_with("message/")) && ++nestingParts_ > kMostNestingParts)
        hazardous_ = true;
}

void RecursionHazardScan::step(char c) {
    switch (place_) {
    case Place::LineStart:
        if (c == ' ' || c == '\t') {  // the header goes on
            place_ = Place::Value;
            return;
        }
        addressHeader_ = typeHeader_ = false;
        nameLength_ = 0;
        if (c == '\n') return;
        place_ = Place::Name;
        [[fallthrough]];
    case Place::Name:
        if (c == '\n') {
            place_ = Place::LineStart;
        } else if (c == ':') {
            classifyHeader();
            place_ = Place::Value;
            skipping_ = !addressHeader_ && !typeHeader_;
        } else if (nameLength_ < sizeof name_ && c != ' ' && c != '\t') {
            name_[nameLength_++] = lower(c);
        } else {
            // Too long for a header of interest, or not a header name at all (a line of a body).
            place_ = Place::Value;
            skipping_ = true;
        }
        return;
    case Place::Value:
        if (c == '\n') {
            // A type that has not begun yet may stand on the next, continuation line.
            if (typeHeader_ && !typeCounted_ && typeLength_ > 0) countNestingType();
            place_ = Place::LineStart;
            return;
        }
        if (addressHeader_ && c == ':' && ++separators_ > kMostGroupSeparators) hazardous_ = true;
        if (typeHeader_ && !typeCounted_ && !(typeLength_ == 0 && (c == ' ' || c == '\t'))) {
            type_[typeLength_++] = lower(c);
            if (typeLength_ == sizeof type_) countNestingType();
        }
        skipping_ = !addressHeader_ && !(typeHeader_ && !typeCounted_);
        return;
    }
}

bool hasRecursionHazard(std::string_view bytes) {
    RecursionHazardScan scan;
    scan.feed(bytes);
    return scan.hazardous();
}

std::string_view withFlatAddressGroups(std::string_view block, std::string& copy) {
    if (!hasRecursionHazard(block)) return block;
    copy.assign(block);
    // Walk the headers again and blank the separators of the address headers.
    bool address = false;
    std::size_t separators = 0;
    for (std::size_t lineStart = 0; lineStart < copy.size();) {
        std::size_t lineEnd = copy.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = copy.size();
        std::size_t valueStart = lineStart;
        if (copy[lineStart] != ' ' && copy[lineStart] != '\t') {
            const std::size_t colon = copy.find(':', lineStart);
            address = false;
            if (colon != std::string::npos && colon < lineEnd) {
                std::string name;
                for (std::size_t i = lineStart; i < colon; ++i) name += lower(copy[i]);
                address = isAddressHeader(name);
                valueStart = colon + 1;
                separators = 0;
            }
        }
        if (address) {
            for (std::size_t i = valueStart; i < lineEnd; ++i)
                if (copy[i] == ':' && ++separators > kMostGroupSeparators) copy[i] = ' ';
        }
        lineStart = lineEnd + 1;
    }
    return copy;
}

}  // namespace platform::mailtext
