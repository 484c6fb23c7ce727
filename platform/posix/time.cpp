// Conversions between FILETIME, SYSTEMTIME and DATE. The device's time zone is the host's.
#include <cmath>
#include <ctime>

#include "platform/linux/civil_date.h"
#include "platform/linux/file_time.h"
#include "platform/time.h"

namespace platform {

namespace {

using linux_host::kTicksPerSecond;
using linux_host::kUnixEpochSeconds;
constexpr int64_t kSecondsPerDay = 86'400;
// Days from 1 January 1601 to 30 December 1899, the store's day zero.
constexpr int64_t kDateEpochDays = linux_host::daysFromCivil(1899, 12, 30) - linux_host::daysFromCivil(1601, 1, 1);

// Fills every field from days since 1970 and the milliseconds of that day.
void splitDays(int64_t days, int64_t msOfDay, SYSTEMTIME& out) {
    const linux_host::CivilDate date = linux_host::civilFromDays(days);
    out.year = static_cast<uint16_t>(date.year);
    out.month = static_cast<uint16_t>(date.month);
    out.day = static_cast<uint16_t>(date.day);
    // 1 January 1970 was a Thursday.
    out.dayOfWeek = static_cast<uint16_t>(((days % 7) + 7 + 4) % 7);
    out.hour = static_cast<uint16_t>(msOfDay / 3'600'000);
    out.minute = static_cast<uint16_t>(msOfDay / 60'000 % 60);
    out.second = static_cast<uint16_t>(msOfDay / 1000 % 60);
    out.milliseconds = static_cast<uint16_t>(msOfDay % 1000);
}

}  // namespace

bool fileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local) {
    const int64_t seconds = static_cast<int64_t>(utc.ticks / kTicksPerSecond) - kUnixEpochSeconds;
    const time_t asTime = static_cast<time_t>(seconds);
    std::tm parts{};
    if (localtime_r(&asTime, &parts) == nullptr) return false;
    const int64_t shifted = static_cast<int64_t>(utc.ticks) + parts.tm_gmtoff * kTicksPerSecond;
    if (shifted < 0) return false;
    local.ticks = static_cast<uint64_t>(shifted);
    return true;
}

bool fileTimeToSystemTime(const FILETIME& time, SYSTEMTIME& out) {
    if (time.ticks >= 0x8000000000000000ULL) return false;
    const int64_t ms = static_cast<int64_t>(time.ticks / 10'000);
    const int64_t days = ms / (kSecondsPerDay * 1000) - kUnixEpochSeconds / kSecondsPerDay;
    splitDays(days, ms % (kSecondsPerDay * 1000), out);
    return true;
}

bool VariantTimeToSystemTime(DATE date, SYSTEMTIME& out) {
    // 1 January 100 and the end of 31 December 9999, the range the store's dates cover.
    if (!(date >= -657434.0 && date < 2958466.0)) return false;
    // The fraction is the time of day even for dates before day zero: -1.25 is 29 December
    // 1899, 06:00. Rounded to the second.
    double wholeDays = std::trunc(date);
    int64_t seconds = std::llround(std::fabs(date - wholeDays) * kSecondsPerDay);
    int64_t days = static_cast<int64_t>(wholeDays);
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        days += 1;  // the time of day runs forward on either side of day zero
    }
    const int64_t unixDays = days + kDateEpochDays - kUnixEpochSeconds / kSecondsPerDay;
    splitDays(unixDays, seconds * 1000, out);
    return true;
}

}  // namespace platform
