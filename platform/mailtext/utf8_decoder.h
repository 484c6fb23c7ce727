// UTF-8 to UTF-16 conversion that never fails: a byte that does not start or continue a
// valid sequence becomes U+FFFD. Fed in pieces, it carries a sequence cut at a piece's end.
#pragma once

#include <cstddef>
#include <string>

namespace platform::mailtext {

class Utf8Decoder {
public:
    // Room that feeding `size` bytes and then finishing may need: a byte that breaks off a
    // sequence gives two units, one for the sequence and one of its own.
    static constexpr std::size_t unitsFor(std::size_t size) { return 2 * size + 1; }

    // Writes the units of the complete sequences in bytes from out on (room for
    // unitsFor(size)); returns where they end.
    char16_t* feed(const char* bytes, std::size_t size, char16_t* out);
    // Ends the input: a sequence still open becomes U+FFFD.
    char16_t* finish(char16_t* out);

    // The same, appended to a text.
    void feed(const char* bytes, std::size_t size, std::u16string& out);
    void finish(std::u16string& out);

private:
    char32_t code_ = 0;
    char32_t minimum_ = 0;
    int pending_ = 0;  // continuation bytes still expected
};

// The whole text at once.
std::u16string utf16FromUtf8(const char* text);

}  // namespace platform::mailtext
