// Base64 decoding fed in pieces, reading as GMime's decoder reads: characters outside the
// alphabet are passed over, and the first "=" ends the data (what its quartet holds so far is
// kept, everything after it is ignored). Unlike GMime's, data that ends without its padding
// keeps the whole bytes of its last quartet too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::mailtext {

class Base64Decoder {
public:
    // Writes the bytes of the complete quartets (and of a quartet closed by "=") to out,
    // which has room for size + 2 bytes (a quartet begun in an earlier piece may end in
    // this one); returns how many were written.
    std::size_t feed(const char* text, std::size_t size, unsigned char* out);
    // Ends the data: the whole bytes of a quartet left open (up to two) go to out.
    std::size_t finish(unsigned char* out);

private:
    uint32_t saved_ = 0;
    int count_ = 0;  // sextets in saved_
    bool ended_ = false;
};

}  // namespace platform::mailtext
