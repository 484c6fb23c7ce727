#include "platform/mailtext/utf8_decoder.h"

#include <cstdint>
#include <cstring>

#include "platform/linux/utf.h"

namespace platform::mailtext {

namespace {

using linux_host::kReplacementCharacter;

// Unlike decodeUtf8, which refuses a sequence byte by byte, the decoder here reads a
// sequence to its length before judging it, across the pieces it is fed in: a whole sequence
// that is no character (overlong, a surrogate, past U+10FFFF) is one U+FFFD, and a sequence
// broken off is one U+FFFD before the byte that broke it. The units are the shared ones.
char16_t* emit(char32_t code, char16_t* out) {
    linux_host::putUtf16(code, [&out](char16_t unit) {
        *out++ = unit;
        return true;
    });
    return out;
}

}  // namespace

char16_t* Utf8Decoder::feed(const char* bytes, std::size_t size, char16_t* out) {
    for (std::size_t i = 0; i < size; ++i) {
        if (pending_ == 0) {
            // ASCII widens sixteen bytes at a time.
            while (i + 16 <= size) {
                uint64_t words[2];
                std::memcpy(words, bytes + i, 16);
                if (((words[0] | words[1]) & 0x8080808080808080u) != 0) break;
                for (std::size_t k = 0; k < 16; ++k) out[k] = static_cast<unsigned char>(bytes[i + k]);
                out += 16;
                i += 16;
            }
            if (i == size) break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80 && pending_ == 0) {
            *out++ = byte;
            continue;
        }
        if (pending_ > 0) {
            if ((byte & 0xC0) == 0x80) {
                code_ = (code_ << 6) | (byte & 0x3F);
                if (--pending_ == 0) {
                    // Overlong forms, surrogates and values past U+10FFFF are not characters.
                    const bool valid = code_ >= minimum_ && code_ <= 0x10FFFF && !linux_host::isSurrogate(code_);
                    out = emit(valid ? code_ : kReplacementCharacter, out);
                }
                continue;
            }
            // The sequence broke off: this byte starts afresh.
            pending_ = 0;
            out = emit(kReplacementCharacter, out);
        }
        if (byte < 0x80) {
            *out++ = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            code_ = byte & 0x1F, pending_ = 1, minimum_ = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            code_ = byte & 0x0F, pending_ = 2, minimum_ = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            code_ = byte & 0x07, pending_ = 3, minimum_ = 0x10000;
        } else {
            out = emit(kReplacementCharacter, out);
        }
    }
    return out;
}

char16_t* Utf8Decoder::finish(char16_t* out) {
    if (pending_ > 0) out = emit(kReplacementCharacter, out);
    pending_ = 0;
    return out;
}

void Utf8Decoder::feed(const char* bytes, std::size_t size, std::u16string& out) {
    const std::size_t at = out.size();
    out.resize(at + unitsFor(size));
    out.resize(static_cast<std::size_t>(feed(bytes, size, out.data() + at) - out.data()));
}

void Utf8Decoder::finish(std::u16string& out) {
    const std::size_t at = out.size();
    out.resize(at + 2);
    out.resize(static_cast<std::size_t>(finish(out.data() + at) - out.data()));
}

std::u16string utf16FromUtf8(const char* text) {
    std::u16string out;
    if (text == nullptr) return out;
    Utf8Decoder decoder;
    decoder.feed(text, std::strlen(text), out);
    decoder.finish(out);
    return out;
}

}  // namespace platform::mailtext
