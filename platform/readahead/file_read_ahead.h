// Reads files on threads of their own, in the order a reader will ask for them, so that the
// system calls of opening and reading them run on other cores while the reader works on the
// files before. One reading thread to begin with; whenever the reader finds the file it wants
// still unread, another joins, up to the number of cores, and once a read has had to wait for
// the disk (a cold cache) up to a number larger than that, so that the disk is given many
// reads at once. What is read ahead and being read is bounded in number and in bytes.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Reads from fd until wanted bytes are in buffer, the file ends or a read fails; returns the
// bytes read.
std::size_t readUpTo(int fd, char* buffer, std::size_t wanted);

// An allocator that leaves the bytes a buffer grows by as they are: a read fills them at
// once, so zeroing them first would only cost.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        if constexpr (sizeof...(Arguments) == 0) {
            ::new (static_cast<void*>(at)) U;
        } else {
            ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
        }
    }
};
using ReadBuffer = std::vector<char, UnfilledAllocator<char>>;

// The paths of the files to read, in the order they will be asked for. Every reading thread
// reads it at once, without a lock: it never changes once it is made.
class PathList {
public:
    virtual ~PathList() = default;
    virtual std::size_t size() const = 0;
    virtual bool equals(std::size_t i, const std::string& path) const = 0;
    virtual void copyTo(std::size_t i, std::string& out) const = 0;
};

// A list of paths packed: what they all begin with (their folder, as a rule) once, and the
// rest of each after it in one string, so that a folder of many files costs some tens of
// bytes a file instead of a string each.
class PackedPaths final : public PathList {
public:
    explicit PackedPaths(const std::vector<std::string>& paths);
    PackedPaths(std::size_t count, const std::function<std::string(std::size_t)>& pathAt);

    std::size_t size() const override { return ends_.size(); }
    bool equals(std::size_t i, const std::string& path) const override;
    void copyTo(std::size_t i, std::string& out) const override;

private:
    std::string_view rest(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(rests_).substr(start, ends_[i] - start);
    }

    std::string front_;
    std::string rests_;
    std::vector<std::size_t> ends_;
};

// A file as the read-ahead found it.
struct ReadAheadFile {
    std::string path;
    bool opened = false;      // a regular file that could be opened (special files never are)
    struct stat info {};      // its status when it was opened
    ReadBuffer bytes;         // its first bytes: up to its size then, and the limit
};

// What becomes of a file larger than the limit.
enum class LargeFiles {
    FirstBytes,  // its first bytes are read, up to the limit
    Unread,      // nothing of it is read: its status says how large it is
};

// The taker (the thread that makes the object and calls take and giveBack) and the readers
// it starts. The readers are handed the list of paths whole when the object is made (a
// copy, or a list shared that never changes) and call back into nothing of the caller's, so
// the caller's data may change while they read.
class FileReadAhead {
public:
    // The files in the order they will be asked for; at most limit bytes of each are read.
    FileReadAhead(std::vector<std::string> paths, std::size_t limit, LargeFiles large = LargeFiles::FirstBytes);
    // pathAt(i) names the i-th of count files. It is called count times here, on the calling
    // thread, before any reader starts; never afterwards.
    FileReadAhead(std::size_t count, const std::function<std::string(std::size_t)>& pathAt, std::size_t limit,
                  LargeFiles large = LargeFiles::FirstBytes);
    // The paths shared with the caller, which keeps a list it already has instead of a copy.
    FileReadAhead(std::shared_ptr<const PathList> paths, std::size_t limit, LargeFiles large = LargeFiles::FirstBytes);
    ~FileReadAhead();  // stops reading and waits for the threads

    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    // The file at path when it was read ahead (files read before it are dropped, as passed
    // over); null when it was not, and the caller reads it itself.
    std::unique_ptr<ReadAheadFile> take(const std::string& path);

    // A file taken and done with, whose buffer is used again.
    void giveBack(std::unique_ptr<ReadAheadFile> file);

    // How far each file is read: files read from now on are read up to the new limit.
    std::size_t limit() const { return limit_.load(std::memory_order_relaxed); }
    void setLimit(std::size_t limit) { limit_.store(limit, std::memory_order_relaxed); }

private:
    void readOnThread();
    // Starts one more reader; with mutex_ held.
    void addReader();
    std::unique_ptr<ReadAheadFile> spare();
    // Drops the first file of the window, read or not; with mutex_ held.
    std::unique_ptr<ReadAheadFile> popFirst();
    // The files at the front of the window that are read; with mutex_ held.
    std::size_t readRun() const;
    bool takerMayGo() const;

    // Set before any reader starts and never changed: every thread reads them without the lock.
    const std::shared_ptr<const PathList> paths_;
    const LargeFiles large_;
    // Changed by the taker at any time and read by the readers for each file they open: an
    // atomic, as a file read to the old limit is still right, only shorter.
    std::atomic<std::size_t> limit_;

    std::mutex mutex_;
    std::condition_variable readersWake_;
    std::condition_variable takerWakes_;

    // Shared by all the threads: read and written only with mutex_ held.
    // The files from first_ to next_ (not included), in order, as the readers claimed them:
    // a file is null while a reader reads it.
    std::deque<std::unique_ptr<ReadAheadFile>> window_;
    std::size_t first_ = 0;
    std::size_t next_ = 0;            // the next file a reader claims
    std::size_t windowBytes_ = 0;     // the bytes of the files read, and room kept for those being read
    std::size_t reading_ = 0;         // readers reading a file now
    std::vector<std::unique_ptr<ReadAheadFile>> spare_;
    bool stopping_ = false;
    bool takerWaiting_ = false;
    std::size_t readersWaiting_ = 0;
    bool readFromDisk_ = false;       // a read has waited for the disk
    // Started by the taker (in take, under the lock), joined by it in the destructor.
    std::vector<std::thread> readers_;
};

}  // namespace platform
