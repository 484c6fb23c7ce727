// The host's times (seconds since 1970) as the device's file times (100-nanosecond ticks
// since 1601), for every implementation that dates a file or a message.
#pragma once

#include <cstdint>

#include "platform/linux/civil_date.h"
#include "platform/time.h"

namespace platform::linux_host {

constexpr int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kUnixEpochSeconds = -daysFromCivil(1601, 1, 1) * 86'400;

// The file time of a host time given as seconds and nanoseconds since 1970; false for a time
// before 1601, which a file time cannot hold.
inline bool fileTimeFromUnix(int64_t seconds, int64_t nanoseconds, FILETIME& utc) {
    const int64_t since1601 = seconds + kUnixEpochSeconds;
    if (since1601 < 0) return false;
    utc.ticks = static_cast<uint64_t>(since1601) * static_cast<uint64_t>(kTicksPerSecond) +
                static_cast<uint64_t>(nanoseconds) / 100;
    return true;
}

}  // namespace platform::linux_host
