#include "platform/maildir/header_dates.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <cstring>

#include "platform/maildir/gmime_setup.h"

namespace platform::maildir {

bool headerDateTime(const char* text, FILETIME& utc) {
    if (text == nullptr) return false;
    ensureGMime();
    GDateTime* date = g_mime_utils_header_decode_date(text);
    if (date == nullptr) return false;
    const int64_t unixSeconds = g_date_time_to_unix(date);
    g_date_time_unref(date);
    // GMime reads an unreadable date as the epoch; only a date it really found counts.
    if (unixSeconds == 0 && std::strstr(text, "1970") == nullptr) return false;
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const int64_t seconds = unixSeconds + kSecondsFrom1601To1970;
    if (seconds < 0) return false;
    utc.ticks = static_cast<uint64_t>(seconds) * 10000000u;
    return true;
}

}  // namespace platform::maildir
