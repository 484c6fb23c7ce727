// The fixed-capacity hit table of the file-system searches, with its two counters.
#pragma once

#include <cstdint>

namespace quarrix {

constexpr int kFileSystemHitRows = 200;

template <typename Hit>
struct HitTable {
    Hit rows[kFileSystemHitRows];
    // Rows added since the process started; never reset.
    int32_t addedCount;
    // addedCount when the search run last listed the table.
    int32_t consumedCount;

    // Rows of the current search: rows 0 to pending() - 1.
    int32_t pending() const { return addedCount - consumedCount; }
    bool full() const { return pending() >= kFileSystemHitRows; }
    // The row the next hit goes into; only while !full().
    Hit& nextRow() { return rows[pending()]; }
    // After listing: the next search starts again at row 0.
    void markListed() { consumedCount = addedCount; }
};

}  // namespace quarrix
