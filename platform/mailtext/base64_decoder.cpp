/*
 * Turns base64 text into bytes over any number of calls, using a 256-entry table that maps a byte
 * to its six-bit value or to a marker. feed() takes whole quartets at once and goes one character
 * at a time around line breaks, strays and quartets split between pieces. The open quartet is
 * carried between calls, so pieces must come in order, with finish() last.
 */
#include "platform/mailtext/base64_decoder.h"

#include <array>

namespace platform::mailtext {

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
    // The state is kept in locals: stores through `out` could otherwise touch it.
    unsigned char* const start = out;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    uint32_t saved = saved_;
    int count = count_;
    std::size_t i = 0;
    while (i < size && !ended_) {
        if (count == 0) {
            // Whole quartets of the alphabet, as lines are made of, go four at a time.
            while (i + 4 <= size) {
                const uint32_t a = kRanks[in[i]], b = kRanks[in[i + 1]], c = kRanks[in[i + 2]], d = kRanks[in[i + 3]];
                // Values stay below 64 and both markers lie above, so one test of the OR catches a
                // stray or "=" among the four; the slower path then resumes at the same i.
                if ((a | b | c | d) >= 64) break;
                const uint32_t quartet = (a << 18) | (b << 12) | (c << 6) | d;
                out[0] = static_cast<unsigned char>(quartet >> 16);
                out[1] = static_cast<unsigned char>(quartet >> 8);
                out[2] = static_cast<unsigned char>(quartet);
                out += 3;
                i += 4;
            }
            // Without this, input ending on a whole quartet would be read past its end below.
            if (i == size) break;
        }
        const uint8_t rank = kRanks[in[i++]];
        if (rank == kSkip) continue;
        if (rank == kEnd) {
            // Two sextets hold 12 bits, the top 8 of them a byte: "TQ=" gives 19 and 16, saved is
            // 1232, and 1232 >> 4 is 77, "M". A lone sextet is less than a byte and is dropped.
            if (count == 2) *out++ = static_cast<unsigned char>(saved >> 4);
            if (count == 3) {
                *out++ = static_cast<unsigned char>(saved >> 10);
                *out++ = static_cast<unsigned char>(saved >> 2);
            }
            ended_ = true;
            break;
        }
        saved = (saved << 6) | rank;
        if (++count == 4) {
            *out++ = static_cast<unsigned char>(saved >> 16);
            *out++ = static_cast<unsigned char>(saved >> 8);
            *out++ = static_cast<unsigned char>(saved);
            saved = 0;
            count = 0;
        }
    }
    saved_ = saved;
    count_ = count;
    return static_cast<std::size_t>(out - start);
}

std::size_t Base64Decoder::finish(unsigned char* out) {
    std::size_t written = 0;
    // After "=" count_ still says 2 or 3 though feed() wrote those bytes; ended_ keeps them from
    // being written twice.
    if (!ended_ && count_ == 2) out[written++] = static_cast<unsigned char>(saved_ >> 4);
    if (!ended_ && count_ == 3) {
        out[written++] = static_cast<unsigned char>(saved_ >> 10);
        out[written++] = static_cast<unsigned char>(saved_ >> 2);
    }
    ended_ = true;
    return written;
}

}  // namespace platform::mailtext
