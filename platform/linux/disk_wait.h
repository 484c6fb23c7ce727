// Whether a read that took long waited for the disk, for the read-aheads that give a disk
// more reads at once than there are cores once the files they read are not in memory. A
// read is timed; only a slow one asks the kernel whether the thread has ever read from a
// device, so a read from memory that a busy machine merely slowed down does not count.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace platform::linux_host {

class DiskWaitTimer {
public:
    DiskWaitTimer() : started_(std::chrono::steady_clock::now()) {}

    bool waitedForDisk() const {
        if (std::chrono::steady_clock::now() - started_ < kSlow) return false;
        struct rusage usage {};
        return ::getrusage(RUSAGE_THREAD, &usage) == 0 && usage.ru_inblock > 0;
    }

private:
    static constexpr auto kSlow = std::chrono::microseconds(500);
    std::chrono::steady_clock::time_point started_;
};

}  // namespace platform::linux_host
