/*
 * Turns base64 text into bytes a piece at a time, looking up the rank of each character in a
 * table. Six bits a character are shifted into saved_, and every fourth character writes three
 * bytes. saved_, count_ and ended_ outlast the call, so a text may be cut between two calls at any
 * character.
 */
#include "platform/maildir/base64_decoder.h"

#include <array>

namespace platform::maildir {

namespace {

constexpr uint8_t kSkip = 0xFF;
constexpr uint8_t kEnd = 0xFE;

constexpr std::array<uint8_t, 256> makeRanks() {
    std::array<uint8_t, 256> ranks{};
    for (auto& rank : ranks) rank = kSkip;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t i = 0; i < 64; ++i) ranks[static_cast<unsigned char>(alphabet[i])] = i;
    ranks['='] = kEnd;
    return ranks;
}

constexpr std::array<uint8_t, 256> kRanks = makeRanks();

}  // namespace

std::size_t Base64Decoder::feed(const char* text, std::size_t size, unsigned char* out) {
    unsigned char* const start = out;
    for (std::size_t i = 0; i < size && !ended_; ++i) {
        const uint8_t rank = kRanks[static_cast<unsigned char>(text[i])];
        // Line breaks and other characters outside the alphabet do not count towards a group.
        if (rank == kSkip) continue;
        // Padding ends the text, and a part-filled group gives its whole bytes: two characters
        // hold 12 bits, so >> 4 drops four spare ones; three hold 18, so >> 10 and >> 2 leave out
        // the last two.
        if (rank == kEnd) {
            if (count_ == 2) *out++ = static_cast<unsigned char>(saved_ >> 4);
            if (count_ == 3) {
                *out++ = static_cast<unsigned char>(saved_ >> 10);
                *out++ = static_cast<unsigned char>(saved_ >> 2);
            }
            ended_ = true;
            break;
        }
        saved_ = (saved_ << 6) | rank;
        if (++count_ == 4) {
            *out++ = static_cast<unsigned char>(saved_ >> 16);
            *out++ = static_cast<unsigned char>(saved_ >> 8);
            *out++ = static_cast<unsigned char>(saved_);
            saved_ = 0;
            count_ = 0;
        }
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace platform::maildir
