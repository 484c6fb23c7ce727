// UTF-8 to UTF-16 conversion that never fails: a byte that does not start or continue a
// valid sequence becomes U+FFFD. Fed in pieces, it carries a sequence cut at a piece's end.
#pragma once

#include <cstddef>
#include <string>

namespace platform::maildir {

class Utf8Decoder {
public:
    // Appends the units of the complete sequences in bytes to out.
    void feed(const char* bytes, std::size_t size, std::u16string& out);
    // Ends the input: a sequence still open becomes U+FFFD.
    void finish(std::u16string& out);

private:
    void emit(char32_t code, std::u16string& out);
    char32_t code_ = 0;
    char32_t minimum_ = 0;
    int pending_ = 0;  // continuation bytes still expected
};

// The whole text at once.
std::u16string utf16FromUtf8(const char* text);

}  // namespace platform::maildir
