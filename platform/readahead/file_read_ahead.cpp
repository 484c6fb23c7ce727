#include "platform/readahead/file_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/linux/regular_file.h"

namespace platform {

namespace {

// Files read ahead and not yet taken, in number and in bytes (though always at least one).
constexpr std::size_t kMostFiles = 64;
constexpr std::size_t kMostBytes = std::size_t{4} << 20;
// A taker that catches up with the reading sleeps until this many files are ready, and the
// reading, once it has no room, until this many are taken: they wake each other once a
// batch instead of once a file.
constexpr std::size_t kBatch = 16;
// A spare buffer keeps at most this much room: the few large files do not leave every spare
// as large as they were.
constexpr std::size_t kMostSpareCapacity = 64 * 1024;

void emptyIfLarge(ReadAheadFile& file) {
    if (file.bytes.capacity() > kMostSpareCapacity) std::vector<char>().swap(file.bytes);
}

}  // namespace

std::size_t readUpTo(int fd, char* buffer, std::size_t wanted) {
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::read(fd, buffer + got, wanted - got);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

namespace {

void readFile(ReadAheadFile& file, std::size_t limit) {
    file.opened = false;
    // Not cleared first: a buffer used again is then filled with zeros only where it grows.
    const linux_host::UniqueFd fd = linux_host::openRegularFile(file.path, &file.info);
    if (!fd.valid()) {
        file.bytes.clear();
        return;
    }
    file.opened = true;
    const std::size_t wanted = std::min(static_cast<std::size_t>(file.info.st_size), limit);
    if (file.bytes.size() < wanted) file.bytes.resize(wanted);
    file.bytes.resize(readUpTo(fd.get(), file.bytes.data(), wanted));
}

std::vector<std::string> pathsOf(std::size_t count, const std::function<std::string(std::size_t)>& pathAt) {
    std::vector<std::string> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) paths.push_back(pathAt(i));
    return paths;
}

}  // namespace

// The reader starts last, once every member it reads is set.
FileReadAhead::FileReadAhead(std::vector<std::string> paths, std::size_t limit)
    : paths_(std::move(paths)), limit_(limit), reader_(&FileReadAhead::readOnThread, this) {}

FileReadAhead::FileReadAhead(std::size_t count, const std::function<std::string(std::size_t)>& pathAt,
                             std::size_t limit)
    : FileReadAhead(pathsOf(count, pathAt), limit) {}

FileReadAhead::~FileReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    readerWakes_.notify_one();
    reader_.join();
}

bool FileReadAhead::hasRoom() const {
    return ready_.empty() || (ready_.size() < kMostFiles && readyBytes_ < kMostBytes);
}

std::unique_ptr<ReadAheadFile> FileReadAhead::spare() {
    if (spare_.empty()) return std::make_unique<ReadAheadFile>();
    std::unique_ptr<ReadAheadFile> file = std::move(spare_.back());
    spare_.pop_back();
    return file;
}

void FileReadAhead::readOnThread() {
    std::unique_lock lock(mutex_);
    for (std::size_t i = 0; i < paths_.size() && !stopping_; ++i) {
        while (!hasRoom() && !stopping_) {
            readerWaiting_ = true;
            readerWakes_.wait(lock);
            readerWaiting_ = false;
        }
        if (stopping_) break;
        std::unique_ptr<ReadAheadFile> file = spare();
        next_ = i + 1;
        reading_ = paths_[i];
        file->path = reading_;
        lock.unlock();
        readFile(*file, limit_.load(std::memory_order_relaxed));
        lock.lock();
        readyBytes_ += file->bytes.size();
        ready_.push_back(std::move(file));
        reading_.clear();
        if (takerWaiting_ && (ready_.size() >= kBatch || !hasRoom())) takerWakes_.notify_one();
    }
    done_ = true;
    reading_.clear();
    if (takerWaiting_) takerWakes_.notify_one();
}

std::unique_ptr<ReadAheadFile> FileReadAhead::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto found = std::find_if(ready_.begin(), ready_.end(), [&](const auto& file) { return file->path == path; });
        if (found != ready_.end()) {
            for (auto passedOver = found - ready_.begin(); passedOver > 0; --passedOver) {
                spare_.push_back(popReady());
                emptyIfLarge(*spare_.back());
            }
            return popReady();
        }
        // Only the file being read now or next is waited for; anything else the caller reads
        // itself.
        const bool coming =
            !done_ && (reading_ == path || (reading_.empty() && next_ < paths_.size() && paths_[next_] == path));
        if (!coming) return nullptr;
        // What is ready comes before it: passed over.
        while (!ready_.empty()) {
            spare_.push_back(popReady());
            emptyIfLarge(*spare_.back());
        }
        takerWaiting_ = true;
        takerWakes_.wait(lock);
        takerWaiting_ = false;
    }
}

std::unique_ptr<ReadAheadFile> FileReadAhead::popReady() {
    std::unique_ptr<ReadAheadFile> file = std::move(ready_.front());
    ready_.pop_front();
    readyBytes_ -= file->bytes.size();
    // Woken once a batch has room again, not for every file taken.
    if (readerWaiting_ && ready_.size() + kBatch <= kMostFiles) readerWakes_.notify_one();
    return file;
}

void FileReadAhead::giveBack(std::unique_ptr<ReadAheadFile> file) {
    if (file == nullptr) return;
    emptyIfLarge(*file);
    std::lock_guard lock(mutex_);
    if (spare_.size() < kMostFiles) spare_.push_back(std::move(file));
}

}  // namespace platform
