#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

bool toStoreDate(const QDateTime& time, bool dateOnly, DATE& out) {
    if (!time.isValid()) return false;
    QDateTime local = dateOnly ? QDateTime(time.date(), QTime(0, 0)) : time.toLocalTime();
    if (!local.isValid()) return false;
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from the start of the day, so
    // it is added to the magnitude: -1.25 is 29 December 1899, 06:00.
    out = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

}  // namespace platform::pimstore
