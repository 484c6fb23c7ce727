// Quoted-printable decoding fed in pieces, reading exactly as GMime's decoder reads: "=XX"
// (either case of hex) is a byte, "=" before a line break is a soft break, any other "="
// stands with the two characters after it as they are, and an escape cut off by the end
// of the data is dropped.
#pragma once

#include <cstddef>

namespace platform::mailtext {

class QuotedPrintableDecoder {
public:
    // Writes the decoded bytes of text to out, which has room for size + 2 bytes; returns
    // how many were written. `last` ends the data.
    std::size_t feed(const char* text, std::size_t size, bool last, char* out);

private:
    char pending_[2] = {};
    int pendingCount_ = 0;  // characters after an "=" still undecided, the "=" not counted
    bool inEscape_ = false;
};

}  // namespace platform::mailtext
