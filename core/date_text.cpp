#include "core/date_text.h"

#include "core/fixed_text.h"

namespace quarrix {

namespace {

void appendDay(char16_t* out, std::size_t width, const SYSTEMTIME& time) {
    appendDecimalInto(out, width, time.month);
    appendTextInto(out, width, u"/");
    appendDecimalInto(out, width, time.day);
    appendTextInto(out, width, u"/");
    appendDecimalInto(out, width, time.year);
}

}  // namespace

void formatDateTime(const SYSTEMTIME& time, char16_t* out, std::size_t width) {
    if (width == 0) return;
    out[0] = 0;
    appendDay(out, width, time);
    appendTextInto(out, width, u"  ");
    appendDecimalInto(out, width, time.hour);
    appendTextInto(out, width, u":");
    appendDecimalInto(out, width, time.minute);
    appendTextInto(out, width, u":");
    appendDecimalInto(out, width, time.second);
}

void formatDateRange(const SYSTEMTIME& start, const SYSTEMTIME& end, char16_t* out, std::size_t width) {
    if (width == 0) return;
    out[0] = 0;
    appendDay(out, width, start);
    appendTextInto(out, width, u" ");
    appendDecimalInto(out, width, start.hour);
    appendTextInto(out, width, u":--  to  ");
    appendDay(out, width, end);
    appendTextInto(out, width, u"  ");
    appendDecimalInto(out, width, end.hour);
    appendTextInto(out, width, u":--");
}

int isLaterDay(SYSTEMTIME a, SYSTEMTIME b) {
    if (a.year != b.year) return a.year > b.year ? 1 : 0;
    if (a.month != b.month) return a.month > b.month ? 1 : 0;
    return a.day > b.day ? 1 : 0;
}

}  // namespace quarrix
