#include "filesearch/page_content.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text_match.h"
#include "platform/filesystem.h"
#include "platform/owners.h"

namespace quarrix {

namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kLongestPattern = 64;

// One buffer for the whole process: the content test runs on one thread, one page at a time.
unsigned char chunkBuffer[kLongestPattern + kChunkBytes];

}  // namespace

bool pageContainsQuery(const char16_t* devicePath, const char16_t* query) {
    if (query == nullptr) return false;
    unsigned char pattern[kLongestPattern];
    const std::size_t m = queryContentBytes(query, pattern, kLongestPattern);
    if (m > kLongestPattern) return false;  // longer than any query the program passes

    const platform::FileOwner owner(platform::openFileForReading(devicePath));
    platform::OpenFile* const file = owner.get();
    if (file == nullptr) return false;
    // Read no more than the size the page had when it was opened, even if it grows meanwhile.
    int64_t remaining = platform::fileSize(file);
    bool found = false;
    if (remaining >= 0 && platform::setFilePosition(file, 0)) {
        found = m == 0;
        std::size_t carried = 0;
        while (!found && remaining > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(remaining, kChunkBytes));
            const int64_t got = platform::readFile(file, chunkBuffer + carried, want);
            if (got <= 0) break;
            remaining -= got;
            const std::size_t total = carried + static_cast<std::size_t>(got);
            const void* zero = std::memchr(chunkBuffer + carried, 0, static_cast<std::size_t>(got));
            const std::size_t end = zero != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - chunkBuffer) : total;
            found = containsBytes(chunkBuffer, end, pattern, m);
            if (zero != nullptr) break;  // nothing after the first zero byte counts
            carried = std::min(m - 1, total);
            std::memmove(chunkBuffer, chunkBuffer + total - carried, carried);
        }
    }
    return found;
}

}  // namespace quarrix
