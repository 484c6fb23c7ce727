// A quick scan of a message header for the few fields the stores read, and whether the
// header is plain enough for the light readers: every line a field of printable ASCII
// ending in LF, the header closed by its blank line, and the single fields not repeated.
// The fields are found in any header; a field written twice counts as written the first time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::mailtext {

struct HeaderFields {
    static constexpr std::size_t kMaxReceived = 32;

    bool plain = true;
    // Raw values after the colon, folds included; data() is null for a field not present.
    std::string_view subject, from, to, cc, bcc, date, contentType, transferEncoding;
    std::string_view received[kMaxReceived];  // in header order, the newest first
    std::size_t receivedCount = 0;
};

// Scans a header block (as headerExtent finds it, its blank line included when it has one).
HeaderFields scanHeaderFields(std::string_view block);

// The same for the header at the start of a message's bytes, whose size (headerBlockSize)
// headerSize receives.
HeaderFields scanLeadingHeader(std::string_view bytes, std::size_t& headerSize);

// The text without the blanks (spaces and tabs) at its ends.
std::string_view trimmed(std::string_view text);

// A raw value as a reader shows it: each fold (a line break with the blanks around it) read
// as one space, the ends trimmed. Blanks within a line stay as they are.
std::string unfoldedValue(std::string_view raw);
// The same without a copy when the value has no fold: a view of raw, else of room.
std::string_view unfoldedValue(std::string_view raw, std::string& room);

}  // namespace platform::mailtext
