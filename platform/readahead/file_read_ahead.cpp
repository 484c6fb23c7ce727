#include "platform/readahead/file_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/linux/disk_wait.h"
#include "platform/linux/regular_file.h"
#include "platform/linux/unique_fd.h"

namespace platform {

namespace {

// Files read ahead or being read and not yet taken, in number and in bytes (though the
// file the taker wants next is always read).
constexpr std::size_t kMostFiles = 64;
constexpr std::size_t kMostBytes = std::size_t{4} << 20;
// Reading threads at most once a read had to wait for the disk: more than the cores, so that
// a disk fetching files that are not in memory has that many reads at once. Until then no
// more than there are cores, as reading from memory is work for a core.
constexpr std::size_t kMostReaders = 8;
// A taker that catches up with the reading sleeps until this many files are ready at the
// front, or no reader is busy, so that they wake each other once a batch, not once a file.
constexpr std::size_t kBatch = 16;
// A spare buffer keeps at most this much room: the few large files do not leave every spare
// as large as they were.
constexpr std::size_t kMostSpareCapacity = 64 * 1024;

void emptyIfLarge(ReadAheadFile& file) {
    if (file.bytes.capacity() > kMostSpareCapacity) ReadBuffer().swap(file.bytes);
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

PackedPaths::PackedPaths(const std::vector<std::string>& paths)
    : PackedPaths(paths.size(), [&paths](std::size_t i) { return paths[i]; }) {}

PackedPaths::PackedPaths(std::size_t count, const std::function<std::string(std::size_t)>& pathAt) {
    // Every path whole first, then what they all begin with, up to a "/", taken out of each.
    ends_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        rests_ += pathAt(i);
        ends_.push_back(rests_.size());
    }
    std::size_t shared = count == 0 ? 0 : ends_[0];
    for (std::size_t i = 1; i < count && shared > 0; ++i) {
        const std::string_view path = rest(i);
        std::size_t same = 0;
        while (same < shared && same < path.size() && path[same] == rests_[same]) ++same;
        shared = same;
    }
    shared = std::string_view(rests_).substr(0, shared).rfind('/') + 1;  // npos + 1 is 0
    if (shared == 0) return;
    front_.assign(rests_, 0, shared);
    std::string packed;
    packed.reserve(rests_.size() - count * shared);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        packed.append(std::string_view(rests_).substr(start + shared, ends_[i] - start - shared));
        start = ends_[i];
        ends_[i] = packed.size();
    }
    rests_ = std::move(packed);
}

bool PackedPaths::equals(std::size_t i, const std::string& path) const {
    const std::string_view own = rest(i);
    return path.size() == front_.size() + own.size() && path.starts_with(front_) && path.ends_with(own);
}

void PackedPaths::copyTo(std::size_t i, std::string& out) const { out.assign(front_).append(rest(i)); }

FileReadAhead::FileReadAhead(std::vector<std::string> paths, std::size_t limit, LargeFiles large)
    : FileReadAhead(std::make_shared<const PackedPaths>(paths), limit, large) {}

FileReadAhead::FileReadAhead(std::size_t count, const std::function<std::string(std::size_t)>& pathAt,
                             std::size_t limit, LargeFiles large)
    : FileReadAhead(std::make_shared<const PackedPaths>(count, pathAt), limit, large) {}

FileReadAhead::FileReadAhead(std::shared_ptr<const PathList> paths, std::size_t limit, LargeFiles large)
    : paths_(std::move(paths)), large_(large), limit_(limit) {
    std::lock_guard lock(mutex_);
    if (paths_->size() > 0) addReader();
}

FileReadAhead::~FileReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    readersWake_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void FileReadAhead::addReader() { readers_.emplace_back(&FileReadAhead::readOnThread, this); }

std::unique_ptr<ReadAheadFile> FileReadAhead::spare() {
    if (spare_.empty()) return std::make_unique<ReadAheadFile>();
    std::unique_ptr<ReadAheadFile> file = std::move(spare_.back());
    spare_.pop_back();
    return file;
}

std::size_t FileReadAhead::readRun() const {
    std::size_t run = 0;
    while (run < window_.size() && window_[run] != nullptr) ++run;
    return run;
}

bool FileReadAhead::takerMayGo() const {
    if (window_.empty() || window_.front() == nullptr) return false;
    return reading_ == 0 || readRun() >= kBatch;
}

void FileReadAhead::readOnThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && next_ < paths_->size()) {
        if (window_.size() >= kMostFiles || windowBytes_ >= kMostBytes) {
            if (takerWaiting_ && takerMayGo()) takerWakes_.notify_one();
            ++readersWaiting_;
            readersWake_.wait(lock);
            --readersWaiting_;
            continue;
        }
        const std::size_t index = next_++;
        window_.push_back(nullptr);
        std::unique_ptr<ReadAheadFile> file = spare();
        ++reading_;
        lock.unlock();

        const linux_host::DiskWaitTimer timer;
        paths_->copyTo(index, file->path);
        file->opened = false;
        const linux_host::UniqueFd fd = linux_host::openRegularFile(file->path, &file->info);
        std::size_t wanted = 0;
        if (fd.valid()) {
            file->opened = true;
            const auto size = static_cast<std::size_t>(file->info.st_size);
            const std::size_t limit = limit_.load(std::memory_order_relaxed);
            wanted = size > limit && large_ == LargeFiles::Unread ? 0 : std::min(size, limit);
        }

        lock.lock();
        // Room for its bytes: the file the taker wants next is read whatever the room. A reader
        // waiting for room is not reading, for the taker that waits for what is being read.
        while (!stopping_ && index > first_ && windowBytes_ > 0 && windowBytes_ + wanted > kMostBytes) {
            --reading_;
            if (takerWaiting_ && takerMayGo()) takerWakes_.notify_one();
            ++readersWaiting_;
            readersWake_.wait(lock);
            --readersWaiting_;
            ++reading_;
        }
        const bool wantedStill = !stopping_ && index >= first_;
        if (wantedStill) {
            windowBytes_ += wanted;
            lock.unlock();
            if (file->bytes.size() < wanted) file->bytes.resize(wanted);
            file->bytes.resize(wanted > 0 ? readUpTo(fd.get(), file->bytes.data(), wanted) : 0);
            const bool diskWait = timer.waitedForDisk();
            lock.lock();
            windowBytes_ -= wanted;
            readFromDisk_ = readFromDisk_ || diskWait;
        }
        --reading_;
        if (stopping_ || index < first_) {
            // Passed over by the taker meanwhile.
            emptyIfLarge(*file);
            spare_.push_back(std::move(file));
            if (readersWaiting_ > 0) readersWake_.notify_all();
        } else {
            windowBytes_ += file->bytes.size();
            window_[index - first_] = std::move(file);
        }
        if (takerWaiting_ && takerMayGo()) takerWakes_.notify_one();
    }
    if (takerWaiting_) takerWakes_.notify_one();
}

std::unique_ptr<ReadAheadFile> FileReadAhead::popFirst() {
    std::unique_ptr<ReadAheadFile> file = std::move(window_.front());
    window_.pop_front();
    ++first_;
    if (file != nullptr) windowBytes_ -= file->bytes.size();
    // Woken once a batch has room again, not for every file taken; and when a file being read
    // comes first, as it may be waiting for room that the first file always has.
    if (readersWaiting_ > 0 && (window_.size() + kBatch <= kMostFiles || windowBytes_ <= kMostBytes / 2 ||
                                window_.empty() || window_.front() == nullptr))
        readersWake_.notify_all();
    return file;
}

std::unique_ptr<ReadAheadFile> FileReadAhead::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    std::size_t wanted = first_;
    while (wanted < next_ && !paths_->equals(wanted, path)) ++wanted;
    // Only a file claimed already or the one to be claimed next is waited for; anything else
    // the caller reads itself.
    if (wanted == next_ && (next_ >= paths_->size() || !paths_->equals(next_, path))) return nullptr;
    // What comes before it is passed over.
    while (first_ < wanted) {
        if (std::unique_ptr<ReadAheadFile> passedOver = popFirst()) {
            emptyIfLarge(*passedOver);
            spare_.push_back(std::move(passedOver));
        }
    }
    for (;;) {
        if (!window_.empty() && window_.front() != nullptr) return popFirst();
        if (stopping_) return nullptr;
        // Reading is behind: one more reader, while the list has files left to claim.
        const std::size_t most = readFromDisk_ ? kMostReaders : std::max(1u, std::thread::hardware_concurrency());
        if (readersWaiting_ == 0 && readers_.size() < most && next_ < paths_->size()) addReader();
        takerWaiting_ = true;
        takerWakes_.wait(lock);
        takerWaiting_ = false;
    }
}

void FileReadAhead::giveBack(std::unique_ptr<ReadAheadFile> file) {
    if (file == nullptr) return;
    emptyIfLarge(*file);
    std::lock_guard lock(mutex_);
    if (spare_.size() < kMostFiles) spare_.push_back(std::move(file));
}

}  // namespace platform
