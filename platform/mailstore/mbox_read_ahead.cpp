#include "platform/mailstore/mbox_read_ahead.h"

#include <utility>

namespace platform::mailstore {

namespace {

// Blocks of one reading at a time: the reader's two, those of the messages read ahead, and
// those the taker holds (the table's last row and the message being read); the reader waits
// for one to come back when all are in use.
constexpr std::size_t kMostBlocks = 12;
// A reading that has used them all goes on once this many have come back.
constexpr std::size_t kRefill = 6;
// Messages read ahead and not yet taken, and the room of their own copies (though always at
// least one): with the pool's spare copies, the peak of a 4 GB mbox stays within 3.5 MB of a
// one-message store's.
constexpr std::size_t kMostReady = 256;
constexpr std::size_t kMostCopied = std::size_t{384} << 10;
// A taker that catches up with the reading sleeps until this many messages are ready, and the
// reading, once it has no room, until this many are taken: they wake each other once a batch
// instead of once a message.
constexpr std::size_t kBatch = 16;
// A file of this many blocks at most is read on the taker's thread.
constexpr uint64_t kThreadedBlocks = 2;

// The room a copy holds counts, not what it holds: a buffer used again may be larger than its start.
std::size_t copiedBytes(const MboxMessage& message) { return message.copiedRoom; }

}  // namespace

// The thread starts last, once every member it reads is set.
MboxReadAhead::MboxReadAhead(linux_host::UniqueFd fd, uint64_t size, std::size_t limit, std::size_t blockSize)
    : fd_(std::move(fd)),
      // On the taker's thread nothing else would give a block back: the reading takes what it needs.
      pool_(size > kThreadedBlocks * blockSize ? std::make_shared<MboxBlockPool>(kMostBlocks, blockSize, kRefill)
                                               : std::make_shared<MboxBlockPool>(SIZE_MAX, blockSize)),
      reader_(fd_.get(), 0, size, limit, pool_),
      limit_(limit) {
    if (size <= kThreadedBlocks * pool_->blockSize()) return;
    // The messages read ahead may hold every block the reading has while the taker sleeps until
    // a batch is ready: it is woken to take them, and so to give their blocks back.
    pool_->onWait([this] {
        const std::lock_guard lock(mutex_);
        if (takerWaiting_ && !ready_.empty()) takerWakes_.notify_one();
    });
    thread_ = std::thread(&MboxReadAhead::readOnThread, this);
}

MboxReadAhead::~MboxReadAhead() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    pool_->stop();
    readerWakes_.notify_one();
    thread_.join();
}

bool MboxReadAhead::hasRoom() const {
    return ready_.empty() || (ready_.size() < kMostReady && readyCopies_ < kMostCopied);
}

void MboxReadAhead::readOnThread() {
    for (;;) {
        reader_.setLimit(limit_.load(std::memory_order_relaxed));
        MboxMessage message;
        const bool more = reader_.next(message);
        std::unique_lock lock(mutex_);
        if (!more || stopping_) break;
        while (!hasRoom() && !stopping_) {
            readerWaiting_ = true;
            readerWakes_.wait(lock);
            readerWaiting_ = false;
        }
        if (stopping_) break;
        readyCopies_ += copiedBytes(message);
        ready_.push_back(std::move(message));
        if (takerWaiting_ && (ready_.size() >= kBatch || !hasRoom())) takerWakes_.notify_one();
    }
    const std::lock_guard lock(mutex_);
    done_ = true;
    if (takerWaiting_) takerWakes_.notify_one();
}

bool MboxReadAhead::next(MboxMessage& message) {
    if (!thread_.joinable()) {
        reader_.setLimit(limit());
        return reader_.next(message);
    }
    std::unique_lock lock(mutex_);
    while (ready_.empty() && !done_) {
        takerWaiting_ = true;
        takerWakes_.wait(lock);
        takerWaiting_ = false;
    }
    if (ready_.empty()) return false;
    message = std::move(ready_.front());
    ready_.pop_front();
    readyCopies_ -= copiedBytes(message);
    // Woken once a batch has room again, not for every message taken.
    if (readerWaiting_ && ready_.size() + kBatch <= kMostReady && readyCopies_ < kMostCopied) readerWakes_.notify_one();
    return true;
}

}  // namespace platform::mailstore
