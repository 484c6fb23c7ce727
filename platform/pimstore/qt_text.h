// Conversions between Qt's texts and dates and the store's.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>

#include "platform/time.h"

namespace platform::pimstore {

inline std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

inline QString toQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

// A point in time as a store date in device local time, the C library's local time as of
// the last tzset(); a day without time of day (all-day items) and a floating time keep
// their wall time, an all-day item at midnight. False for an invalid time.
bool toStoreDate(const QDateTime& time, bool dateOnly, DATE& out);

}  // namespace platform::pimstore
