// The messages of an mbox file, read ahead of the taker on a thread of its own: while the taker
// reads one message's header and body, the thread reads the file on and splits it at its From
// lines on the other core. What is read ahead is bounded (the blocks of the reading's pool,
// and the copies of messages that cross a block's end), so memory stays flat however large the
// file. A file of a block or two is read on the taker's thread instead: a thread would cost
// more than it saves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/linux/unique_fd.h"
#include "platform/mailstore/mbox_reader.h"

namespace platform::mailstore {

// Two threads: the taker (the one that makes the object and calls next and setLimit) and, for a
// larger file, the reader it starts, which touches only the file, its reader and, under the
// lock, the queue.
class MboxReadAhead {
public:
    // Reads fd from its start up to size, the length it had when it was opened, in blocks of
    // blockSize bytes (kMboxBlockSize but in tests).
    MboxReadAhead(linux_host::UniqueFd fd, uint64_t size, std::size_t limit, std::size_t blockSize = kMboxBlockSize);
    ~MboxReadAhead();  // stops the reading and waits for its thread
    MboxReadAhead(const MboxReadAhead&) = delete;
    MboxReadAhead& operator=(const MboxReadAhead&) = delete;

    // The next message of the file, in file order (waiting for it); false after the last.
    bool next(MboxMessage& message);

    // How far the start of a message that crosses a block's end is copied, from the next
    // block read on.
    std::size_t limit() const { return limit_.load(std::memory_order_relaxed); }
    void setLimit(std::size_t limit) { limit_.store(limit, std::memory_order_relaxed); }

private:
    void readOnThread();
    bool hasRoom() const;

    // Set before the reader starts: the thread reads the file through them alone.
    const linux_host::UniqueFd fd_;
    const std::shared_ptr<MboxBlockPool> pool_;
    MboxReader reader_;  // the reader thread's (the taker's when there is none)
    // Changed by the taker at any time, read by the reader before each message: a message
    // copied to the old limit is still right, only shorter.
    std::atomic<std::size_t> limit_;

    std::mutex mutex_;
    std::condition_variable readerWakes_;
    std::condition_variable takerWakes_;
    // Shared by the two threads: read and written only with mutex_ held.
    std::deque<MboxMessage> ready_;
    std::size_t readyCopies_ = 0;  // the room of the ready messages' own copies
    bool done_ = false;
    bool stopping_ = false;
    bool takerWaiting_ = false;
    bool readerWaiting_ = false;

    // The taker's: started in the constructor when the file is large enough, joined in the destructor.
    std::thread thread_;
};

}  // namespace platform::mailstore
