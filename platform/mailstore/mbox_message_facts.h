// What the start of an mbox message tells its store: a fingerprint that knows the message
// again wherever it has moved in its file, and the marks mail programs keep in its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::mailstore {

// Only so much of a message's start is looked at: as far as the header of nearly any message.
constexpr std::size_t kMboxFactsSpan = 16 * 1024;

struct MboxMessageFacts {
    // Of its From line and header fields, but for the fields mail programs rewrite while the
    // message stays the same (its status, flags and keywords, a recounted length): two
    // messages with the same fingerprint are the same message.
    uint64_t fingerprint = 0;
    bool expunged = false;  // deleted in Thunderbird, not yet compacted out of the file
    bool read = false;      // marked read (X-Mozilla-Status, or the Status field mutt and alpine write)
};

// From the message's bytes, its From line first; at most kMboxFactsSpan of them are read.
MboxMessageFacts readMboxMessageFacts(std::string_view start);

}  // namespace platform::mailstore
