#include "platform/mailstore/mbox_split.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::mailstore {

namespace {

// A line break or a '>' at p[at] followed by "From " (the six bytes lie in p). The "rom " is
// compared as one word: most lines that start with 'F' are "From:" fields of headers.
template <typename Found>
inline void markIfFrom(const char* p, std::size_t at, const Found& found) {
    static constexpr char kRom[4] = {'r', 'o', 'm', ' '};
    uint32_t rom, word;
    std::memcpy(&rom, kRom, 4);
    std::memcpy(&word, p + at + 2, 4);
    if ((p[at] == '\n' || p[at] == '>') && p[at + 1] == 'F' && word == rom) found(at, p[at] == '\n');
}

// Every position of p from `at` whose six bytes lie in p and open a mark, one at a time.
template <typename Found>
void scanTail(const char* p, std::size_t at, std::size_t last, const Found& found) {
    for (; at <= last; ++at)
        if (p[at + 1] == 'F') markIfFrom(p, at, found);
}

// Every position of p whose six bytes lie in p and open a mark. Sixteen (or, where the
// processor has AVX2, thirty-two) positions at a time are tested for a line break or '>'
// followed by 'F', which is rare in mail, and only those are compared further: the scan runs
// at about the speed memory is read.
template <typename Found>
void scanPiece(const char* p, std::size_t size, const Found& found) {
    if (size < 6) return;
    const std::size_t last = size - 6;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('>');
    const __m128i f = _mm_set1_epi8('F');
    for (; at + 15 <= last; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1));
        const __m128i opens = _mm_or_si128(_mm_cmpeq_epi8(here, newline), _mm_cmpeq_epi8(here, quote));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(opens, _mm_cmpeq_epi8(next, f))));
        for (; mask != 0; mask &= mask - 1) markIfFrom(p, at + static_cast<std::size_t>(__builtin_ctz(mask)), found);
    }
#endif
    scanTail(p, at, last, found);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <typename Found>
__attribute__((target("avx2"))) void scanPieceAvx2(const char* p, std::size_t size, const Found& found) {
    if (size < 6) return;
    const std::size_t last = size - 6;
    std::size_t at = 0;
    const __m256i newline = _mm256_set1_epi8('\n');
    const __m256i quote = _mm256_set1_epi8('>');
    const __m256i f = _mm256_set1_epi8('F');
    for (; at + 31 <= last; at += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 1));
        const __m256i opens = _mm256_or_si256(_mm256_cmpeq_epi8(here, newline), _mm256_cmpeq_epi8(here, quote));
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(opens, _mm256_cmpeq_epi8(next, f))));
        for (; mask != 0; mask &= mask - 1) markIfFrom(p, at + static_cast<std::size_t>(__builtin_ctz(mask)), found);
    }
    scanTail(p, at, last, found);
}

// Asked once; __builtin_cpu_init first, as this may run before the library's own constructors.
bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

template <typename Found>
void scanPieceAs(MboxSplitter::Scan scan, const char* p, std::size_t size, const Found& found) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (scan == MboxSplitter::Scan::Widest && hasAvx2()) return scanPieceAvx2(p, size, found);
#endif
    scanPiece(p, size, found);
}

}  // namespace

void MboxSplitter::feed(std::string_view piece, std::vector<MboxMark>& marks) {
    const auto found = [&](int64_t at, bool newline) {
        // A line break marks the message starting after it; a '>' marks itself.
        marks.push_back({static_cast<uint64_t>(newline ? at + 1 : at), newline ? MboxMark::MessageStart : MboxMark::QuotedFrom});
    };
    // The positions carried from the piece before, with as much of this piece as they need.
    char stitched[16];
    const std::size_t borrowed = std::min<std::size_t>(piece.size(), 5);
    std::memcpy(stitched, carry_, carrySize_);
    std::memcpy(stitched + carrySize_, piece.data(), borrowed);
    const std::size_t stitchedSize = carrySize_ + borrowed;
    for (std::size_t at = 0; at < carrySize_ && at + 6 <= stitchedSize; ++at)
        markIfFrom(stitched, at, [&](std::size_t i, bool newline) { found(carryStart_ + static_cast<int64_t>(i), newline); });
    const int64_t pieceStart = carryStart_ + static_cast<int64_t>(carrySize_);
    scanPieceAs(scan_, piece.data(), piece.size(),
                [&](std::size_t i, bool newline) { found(pieceStart + static_cast<int64_t>(i), newline); });
    // The last five bytes seen are the positions the next piece decides.
    const std::size_t total = carrySize_ + piece.size();
    const std::size_t kept = std::min<std::size_t>(total, 5);
    char carried[8];
    if (piece.size() >= kept) {
        std::memcpy(carried, piece.data() + piece.size() - kept, kept);
    } else {
        const std::size_t fromCarry = kept - piece.size();
        std::memcpy(carried, carry_ + carrySize_ - fromCarry, fromCarry);
        std::memcpy(carried + fromCarry, piece.data(), piece.size());
    }
    std::memcpy(carry_, carried, kept);
    carryStart_ += static_cast<int64_t>(total - kept);
    carrySize_ = kept;
}

}  // namespace platform::mailstore
