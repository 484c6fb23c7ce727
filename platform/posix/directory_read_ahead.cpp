#include "platform/posix/directory_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

DirectoryReadAhead::DirectoryReadAhead() : reader_([this] { work(); }) {}

DirectoryReadAhead::~DirectoryReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
    for (auto& [path, listing] : ready_) delete listing;
}

void DirectoryReadAhead::beginWalk() {
    std::lock_guard lock(mutex_);
    ++generation_;
    pending_.clear();
    for (auto& [path, listing] : ready_) pool_.emplace_back(listing);
    ready_.clear();
    changed_.notify_all();
}

Enumeration* DirectoryReadAhead::take(const std::string& hostDir) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reading_ != hostDir; });
    if (auto it = ready_.find(hostDir); it != ready_.end()) {
        Enumeration* listing = it->second;
        ready_.erase(it);
        changed_.notify_all();  // room for one more
        return listing;
    }
    // Not read yet: the walk reads it itself, so it must not be read twice.
    std::erase(pending_, hostDir);
    return nullptr;
}

void DirectoryReadAhead::readBelow(const Enumeration& listing) {
    std::lock_guard lock(mutex_);
    queueSubdirectories(listing);
    changed_.notify_all();
}

void DirectoryReadAhead::queueSubdirectories(const Enumeration& listing) {
    // In front of what is pending, in their own order: a depth-first walk enters them next.
    std::vector<std::string> children;
    listing.forEachSubdirectory([&](const std::string& path) { children.push_back(path); });
    pending_.insert(pending_.begin(), children.begin(), children.end());
}

Enumeration* DirectoryReadAhead::takeFromPool() {
    if (pool_.empty()) return new Enumeration;
    Enumeration* listing = pool_.back().release();
    pool_.pop_back();
    return listing;
}

Enumeration* DirectoryReadAhead::newListing() {
    std::lock_guard lock(mutex_);
    return takeFromPool();
}

void DirectoryReadAhead::recycle(Enumeration* listing) {
    listing->release();
    std::lock_guard lock(mutex_);
    pool_.emplace_back(listing);
}

void DirectoryReadAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || (!pending_.empty() && ready_.size() < kMostReady); });
        if (stopping_) return;
        reading_ = std::move(pending_.front());
        pending_.pop_front();
        const unsigned generation = generation_;
        Enumeration* listing = takeFromPool();
        lock.unlock();

        // Below the mounted root, a name that turned into a link meanwhile is not followed.
        const int fd = open(reading_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        const bool read = fd >= 0 && listing->load(fd, reading_);
        listing->release();  // no descriptor is held for a listing that waits

        lock.lock();
        if (read && generation == generation_ && ready_.emplace(reading_, listing).second) {
            queueSubdirectories(*listing);
        } else {
            pool_.emplace_back(listing);
        }
        reading_.clear();
        changed_.notify_all();
    }
}

}  // namespace platform
