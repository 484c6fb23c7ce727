#include "pim/item_date_text.h"

#include "core/date_text.h"
#include "core/fixed_text.h"

namespace quarrix {

namespace {

void appendDay(char16_t* out, std::size_t width, const platform::SYSTEMTIME& time) {
    appendDecimalInto(out, width, time.month);
    appendTextInto(out, width, u"/");
    appendDecimalInto(out, width, time.day);
    appendTextInto(out, width, u"/");
    appendDecimalInto(out, width, time.year);
}

}  // namespace

bool storeDateFields(bool present, platform::DATE date, platform::SYSTEMTIME& out) {
    return present && platform::VariantTimeToSystemTime(date, out);
}

void formatItemDateRange(const platform::SYSTEMTIME* start, const platform::SYSTEMTIME* end, char16_t* out,
                         std::size_t width) {
    if (width == 0) return;
    out[0] = 0;
    if (start != nullptr && end != nullptr) {
        formatDateRange(*start, *end, out, width);
        return;
    }
    if (start == nullptr && end == nullptr) return;
    if (start != nullptr) {
        appendDay(out, width, *start);
        appendTextInto(out, width, u" ");
        appendDecimalInto(out, width, start->hour);
        appendTextInto(out, width, u":--");
    }
    appendTextInto(out, width, u"  to  ");
    if (end != nullptr) {
        appendDay(out, width, *end);
        appendTextInto(out, width, u"  ");
        appendDecimalInto(out, width, end->hour);
        appendTextInto(out, width, u":--");
    }
}

}  // namespace quarrix
