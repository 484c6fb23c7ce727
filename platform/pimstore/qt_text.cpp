#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

bool toStoreDate(const QDateTime& time, bool dateOnly, const QTimeZone& zone, DATE& out) {
    if (!time.isValid()) return false;
    // Converted through the zone rather than the C library, which looks at the system's zone
    // files again for every conversion.
    const QDateTime local = dateOnly                            ? QDateTime(time.date(), QTime(0, 0))
                            : time.timeSpec() == Qt::LocalTime ? time
                                                               : time.toTimeZone(zone);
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
