// Reads files on a thread of its own, in the order a reader will ask for them, so that the
// system calls of opening and reading them run on another core while the reader works on
// the files before. What is read ahead is bounded in number and in bytes.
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
#include <thread>
#include <vector>

namespace platform {

// Reads from fd until wanted bytes are in buffer, the file ends or a read fails; returns the
// bytes read.
std::size_t readUpTo(int fd, char* buffer, std::size_t wanted);

// A file as the read-ahead found it.
struct ReadAheadFile {
    std::string path;
    bool opened = false;      // a regular file that could be opened (special files never are)
    struct stat info {};      // its status when it was opened
    std::vector<char> bytes;  // its first bytes: up to its size then, and the limit
};

// Two threads: the taker (the thread that makes the object and calls take and giveBack) and
// the reader it starts. The reader is handed its list of paths whole when it starts and
// calls back into nothing of the caller's, so the caller's data may change while it reads.
class FileReadAhead {
public:
    // The files in the order they will be asked for; at most limit bytes of each are read.
    FileReadAhead(std::vector<std::string> paths, std::size_t limit);
    // pathAt(i) names the i-th of count files. It is called count times here, on the calling
    // thread, before the reader starts; never afterwards.
    FileReadAhead(std::size_t count, const std::function<std::string(std::size_t)>& pathAt, std::size_t limit);
    ~FileReadAhead();  // stops reading and waits for the thread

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
    std::unique_ptr<ReadAheadFile> spare();
    std::unique_ptr<ReadAheadFile> popReady();  // the oldest file ready
    bool hasRoom() const;

    // Set before the reader starts and never changed: both threads read it without the lock.
    const std::vector<std::string> paths_;
    // Changed by the taker at any time and read by the reader for each file it opens: an
    // atomic, as a file read to the old limit is still right, only shorter.
    std::atomic<std::size_t> limit_;

    std::mutex mutex_;
    std::condition_variable readerWakes_;
    std::condition_variable takerWakes_;

    // Shared by the two threads: read and written only with mutex_ held.
    std::deque<std::unique_ptr<ReadAheadFile>> ready_;
    std::vector<std::unique_ptr<ReadAheadFile>> spare_;
    std::size_t readyBytes_ = 0;
    std::string reading_;    // the path being read now
    std::size_t next_ = 0;   // the file read after it
    bool done_ = false;
    bool stopping_ = false;
    bool takerWaiting_ = false;
    bool readerWaiting_ = false;

    // The taker's: started in the constructor, joined in the destructor.
    std::thread reader_;
};

}  // namespace platform
