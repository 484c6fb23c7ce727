/*
 * Builds date texts in a buffer of the caller's and compares calendar days. The formatters first
 * empty the buffer, then append piece by piece; each append finds the end by the terminator, so
 * the pieces must come in reading order. Numbers get no leading zeros, and what exceeds the width
 * is cut.
 */
#include "core/date_text.h"

#include "core/fixed_text.h"

namespace quarrix {

// Does not empty the buffer, so out must already hold a terminated text.
void appendCalendarDay(char16_t* out, std::size_t width, const SYSTEMTIME& time, const char16_t* separator) {
    appendDecimalInto(out, width, time.month);
    appendTextInto(out, width, separator);
    appendDecimalInto(out, width, time.day);
    appendTextInto(out, width, separator);
    appendDecimalInto(out, width, time.year);
}

void formatDateTime(const SYSTEMTIME& time, char16_t* out, std::size_t width) {
    // With no units there is no room even for the terminator set next.
    if (width == 0) return;
    out[0] = 0;
    appendCalendarDay(out, width, time, u"/");
    appendTextInto(out, width, u"  ");
    appendDecimalInto(out, width, time.hour);
    appendTextInto(out, width, u":");
    appendDecimalInto(out, width, time.minute);
    appendTextInto(out, width, u":");
    appendDecimalInto(out, width, time.second);
}

void formatPartialDateRange(const SYSTEMTIME* start, const SYSTEMTIME* end, char16_t* out, std::size_t width) {
    if (width == 0) return;
    out[0] = 0;
    if (start == nullptr && end == nullptr) return;
    if (start != nullptr) {
        appendCalendarDay(out, width, *start, u"/");
        appendTextInto(out, width, u" ");
        appendDecimalInto(out, width, start->hour);
        appendTextInto(out, width, u":--");
    }
    // Written even when one side is missing, which tells an open start from an open end.
    appendTextInto(out, width, u"  to  ");
    if (end != nullptr) {
        appendCalendarDay(out, width, *end, u"/");
        appendTextInto(out, width, u"  ");
        appendDecimalInto(out, width, end->hour);
        appendTextInto(out, width, u":--");
    }
}

void formatDateRange(const SYSTEMTIME& start, const SYSTEMTIME& end, char16_t* out, std::size_t width) {
    formatPartialDateRange(&start, &end, out, width);
}

// The first field that differs decides: 31 December 2005 against 1 January 2006 gives 0 on the
// year alone.
int isLaterDay(SYSTEMTIME a, SYSTEMTIME b) {
    if (a.year != b.year) return a.year > b.year ? 1 : 0;
    if (a.month != b.month) return a.month > b.month ? 1 : 0;
    return a.day > b.day ? 1 : 0;
}

}  // namespace quarrix
