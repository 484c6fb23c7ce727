// Reads directories ahead of a depth-first walk, on another core, in the order the walk will
// ask for them. The walk still takes every listing in its own order, so what it delivers is
// the same; it only waits less for the disk and the kernel.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/posix/directory_listing.h"

namespace platform {

class DirectoryReadAhead {
public:
    DirectoryReadAhead();
    ~DirectoryReadAhead();

    // A new walk begins: whatever was read for an earlier one is dropped, as it may be stale.
    void beginWalk();

    // The listing of hostDir if it was read ahead (waiting while it is being read); null when
    // it was not, and the caller reads it itself.
    Enumeration* take(const std::string& hostDir);

    // The walk read this listing itself: read its subdirectories next.
    void readBelow(const Enumeration& listing);

    // Pooled listings, so that their buffers are reused.
    Enumeration* newListing();
    void recycle(Enumeration* listing);

private:
    void work();
    void queueSubdirectories(const Enumeration& listing);  // with the lock held
    Enumeration* takeFromPool();                            // with the lock held

    // Listings read but not yet taken; beyond this the reader waits for the walk.
    static constexpr std::size_t kMostReady = 64;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> pending_;  // the next directory to read first
    std::unordered_map<std::string, Enumeration*> ready_;
    std::string reading_;  // the directory being read now, if any
    unsigned generation_ = 0;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Enumeration>> pool_;
    std::thread reader_;
};

}  // namespace platform
