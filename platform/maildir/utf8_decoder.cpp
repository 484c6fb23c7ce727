/*
 * Turns UTF-8 bytes into UTF-16 units with a small state machine whose fields keep an unfinished
 * sequence between calls. feed takes the pieces in order and passes finished sequences through
 * emit, which splits large codes into surrogate pairs. finish has to follow the last piece, or a
 * sequence cut off at the very end leaves no trace in the output.
 */
#include "platform/maildir/utf8_decoder.h"

#include <cstring>

namespace platform::maildir {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

void Utf8Decoder::emit(char32_t code, std::u16string& out) {
    if (code >= 0x10000) {
        // U+1F600 becomes 0xF600 here; its upper ten bits 0x3D and lower ten 0x200 give the pair
        // D83D DE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

void Utf8Decoder::feed(const char* bytes, std::size_t size, std::u16string& out) {
    for (std::size_t i = 0; i < size; ++i) {
        // Only with no sequence open: otherwise the ASCII byte must first end that sequence with a
        // replacement.
        if (pending_ == 0 && static_cast<unsigned char>(bytes[i]) < 0x80) {
            // A run of ASCII widens in one go.
            std::size_t end = i + 1;
            while (end < size && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            char16_t* units = out.data() + at;
            for (std::size_t k = i; k < end; ++k) *units++ = static_cast<char16_t>(bytes[k]);
            // The loop's own step then lands on end, the first byte not yet taken.
            i = end - 1;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (pending_ > 0) {
            if ((byte & 0xC0) == 0x80) {
                // E2 82 AC grows from 0x2 to 0x82 to 0x20AC, six bits a byte.
                code_ = (code_ << 6) | (byte & 0x3F);
                if (--pending_ == 0) {
                    // Overlong forms, surrogates and values past U+10FFFF are not characters.
                    const bool valid = code_ >= minimum_ && code_ <= 0x10FFFF && (code_ < 0xD800 || code_ > 0xDFFF);
                    emit(valid ? code_ : kReplacement, out);
                }
                continue;
            }
            // The sequence broke off: this byte starts afresh.
            pending_ = 0;
            emit(kReplacement, out);
        }
        if (byte < 0x80) {
            out.push_back(byte);
        } else if ((byte & 0xE0) == 0xC0) {
            // minimum_ is the smallest code that needs this length, so C0 80, which decodes to 0,
            // is refused once complete.
            code_ = byte & 0x1F, pending_ = 1, minimum_ = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            code_ = byte & 0x0F, pending_ = 2, minimum_ = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            code_ = byte & 0x07, pending_ = 3, minimum_ = 0x10000;
        } else {
            // A continuation byte with nothing open, or F8 to FF: one replacement for each such
            // byte.
            emit(kReplacement, out);
        }
    }
}

void Utf8Decoder::finish(std::u16string& out) {
    if (pending_ > 0) emit(kReplacement, out);
    // Cleared so that the decoder can start on another text.
    pending_ = 0;
}

std::u16string utf16FromUtf8(const char* text) {
    std::u16string out;
    if (text == nullptr) return out;
    Utf8Decoder decoder;
    decoder.feed(text, std::strlen(text), out);
    decoder.finish(out);
    return out;
}

}  // namespace platform::maildir
