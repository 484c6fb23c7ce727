/*
 * Converts dates that may be missing and passes range formatting on to formatPartialDateRange.
 */
#include "pim/item_date_text.h"

#include "core/date_text.h"
#include "core/fixed_text.h"

namespace quarrix {

bool storeDateFields(bool present, platform::DATE date, platform::SYSTEMTIME& out) {
    // An absent date is not converted, and out then stays unchanged.
    return present && platform::VariantTimeToSystemTime(date, out);
}

void formatItemDateRange(const platform::SYSTEMTIME* start, const platform::SYSTEMTIME* end, char16_t* out,
                         std::size_t width) {
    formatPartialDateRange(start, end, out, width);
}

}  // namespace quarrix
