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

class FileReadAhead {
public:
    // pathAt(i) names the i-th of count files, in the order they will be asked for. It is
    // called on the reading thread, and what it reads must not change meanwhile.
    FileReadAhead(std::size_t count, std::function<std::string(std::size_t)> pathAt, std::size_t limit);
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

    const std::size_t count_;
    const std::function<std::string(std::size_t)> pathAt_;
    std::atomic<std::size_t> limit_;
    std::mutex mutex_;
    std::condition_variable readerWakes_;
    std::condition_variable takerWakes_;
    std::deque<std::unique_ptr<ReadAheadFile>> ready_;
    std::vector<std::unique_ptr<ReadAheadFile>> spare_;
    std::size_t readyBytes_ = 0;
    std::string reading_;    // the path being read now
    std::size_t next_ = 0;   // the file read after it
    bool done_ = false;
    bool stopping_ = false;
    bool takerWaiting_ = false;
    bool readerWaiting_ = false;
    std::thread reader_;
};

}  // namespace platform
