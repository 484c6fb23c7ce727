// The date-range text of an appointment or task, whose dates may be missing.
#pragma once

#include <cstddef>

#include "platform/time.h"

namespace quarrix {

// A store date as calendar fields; false when the item has no such date or the platform
// cannot convert it.
bool storeDateFields(bool present, platform::DATE date, platform::SYSTEMTIME& out);

// The range text of core/date_text.h with a missing side (null) left empty, so "  to  "
// still tells which side is there; empty when both are missing.
void formatItemDateRange(const platform::SYSTEMTIME* start, const platform::SYSTEMTIME* end, char16_t* out,
                         std::size_t width);

template <std::size_t N>
void formatItemDateRange(const platform::SYSTEMTIME* start, const platform::SYSTEMTIME* end, char16_t (&out)[N]) {
    static_assert(N >= 40, "a date-range text takes up to 39 units");
    formatItemDateRange(start, end, out, N);
}

}  // namespace quarrix
