#include "platform/pimstore/qt_text.h"

#include <ctime>

namespace platform::pimstore {

bool toStoreDate(const QDateTime& time, bool dateOnly, DATE& out) {
    if (!time.isValid()) return false;
    QDateTime local = time;
    if (dateOnly) {
        local = QDateTime(time.date(), QTime(0, 0), Qt::UTC);  // a plain day and time, never converted
    } else if (time.timeSpec() != Qt::LocalTime) {
        // The C library's local time: Qt's own conversions look at the system's zone files
        // again for every date, or search the zone's transitions at great cost.
        const qint64 msecs = time.toMSecsSinceEpoch();
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        const std::time_t clock = static_cast<std::time_t>(seconds);
        std::tm parts{};
        if (localtime_r(&clock, &parts) == nullptr) return false;
        local = QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                          QTime(parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(msecs - seconds * 1000)),
                          Qt::UTC);
    }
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
