/*
 * Decodes quoted-printable text piece by piece, alternating between copying a plain run up to the
 * next "=" and resolving the escape that follows. An escape split between two calls is held in the
 * members, so a decoder serves one stream at a time and its pieces must come in order. The call
 * with last set leaves no escape pending, so the decoder can then start on new data.
 */
#include "platform/mailtext/quoted_printable_decoder.h"

#include <cstring>

#include "platform/linux/ascii_text.h"

namespace platform::mailtext {

// The two spare bytes in out cover an escape held over: with "=4" pending, the one-byte piece "G"
// writes the three bytes "=4G".
std::size_t QuotedPrintableDecoder::feed(const char* text, std::size_t size, bool last, char* out) {
    char* const start = out;
    std::size_t i = 0;
    for (;;) {
        if (inEscape_) {
            // Gather up to two characters after the "=".
            while (pendingCount_ < 2 && i < size) {
                pending_[pendingCount_++] = text[i++];
                // A bare newline settles the escape by itself; gathering a second character would
                // take the first one of the next line.
                if (pendingCount_ == 1 && pending_[0] == '\n') break;
            }
            if (pendingCount_ == 1 && pending_[0] == '\n') {
                inEscape_ = false;  // soft break
            } else if (pendingCount_ < 2) {
                if (last) inEscape_ = false, pendingCount_ = 0;  // cut off by the end: dropped
                break;
            } else {
                inEscape_ = false;
                const int high = linux_host::hexDigitValue(pending_[0]), low = linux_host::hexDigitValue(pending_[1]);
                if (pending_[0] == '\r' && pending_[1] == '\n') {
                    // soft break
                } else if (high >= 0 && low >= 0) {
                    *out++ = static_cast<char>(high * 16 + low);
                } else {
                    *out++ = '=';
                    *out++ = pending_[0];
                    *out++ = pending_[1];
                }
            }
            pendingCount_ = 0;
        }
        if (i >= size) break;
        // Plain text up to the next "=" goes over as it is.
        const void* found = std::memchr(text + i, '=', size - i);
        const std::size_t end = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : size;
        std::memcpy(out, text + i, end - i);
        out += end - i;
        i = end;
        if (i == size) break;
        ++i;
        inEscape_ = true;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace platform::mailtext
