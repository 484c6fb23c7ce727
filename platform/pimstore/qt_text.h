// Conversions between Qt's texts and the store's.
#pragma once

#include <QString>
#include <string>

namespace platform::pimstore {

inline std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

inline QString toQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

}  // namespace platform::pimstore
