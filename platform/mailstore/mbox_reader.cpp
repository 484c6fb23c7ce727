#include "platform/mailstore/mbox_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/mailstore/message_file.h"

namespace platform::mailstore {

// --- MboxBlockPool

namespace {

// The buffers of copied starts kept for reuse, in bytes: room for four of the largest starts
// (the body option's limit of 256 KB), as the largest messages are the ones that cross blocks;
// a quarter of that left most of them made afresh again (measured: the body search of a 431 MB
// mbox 1.02 - 1.13 x grep's time instead of 0.87).
constexpr std::size_t kMostSpareCopyBytes = std::size_t{1} << 20;

}  // namespace

std::shared_ptr<char[]> MboxBlockPool::take() {
    std::unique_lock lock(mutex_);
    if (!stopped_ && inUse_ >= most_) {
        if (beforeWaiting_) {
            lock.unlock();
            beforeWaiting_();
            lock.lock();
        }
        waiting_ = true;
        returned_.wait(lock, [&] { return stopped_ || inUse_ + refill_ <= most_; });
        waiting_ = false;
    }
    if (stopped_) return nullptr;
    std::unique_ptr<char[]> block;
    if (spare_.empty()) {
        block.reset(new char[blockSize_]);
    } else {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    ++inUse_;
    // The block comes back here when its last holder lets go, on whichever thread that is.
    return std::shared_ptr<char[]>(block.release(), [pool = shared_from_this()](char* bytes) { pool->giveBack(bytes); });
}

void MboxBlockPool::giveBack(char* block) {
    std::unique_ptr<char[]> owned(block);
    {
        const std::lock_guard lock(mutex_);
        --inUse_;
        if (!stopped_ && spare_.size() < most_) spare_.push_back(std::move(owned));
        if (!waiting_ || inUse_ + refill_ > most_) return;
    }
    returned_.notify_one();
}

std::shared_ptr<std::vector<char>> MboxBlockPool::takeCopy() {
    std::unique_ptr<std::vector<char>> copy;
    {
        const std::lock_guard lock(mutex_);
        if (!spareCopies_.empty()) {
            copy = std::move(spareCopies_.back());
            spareCopies_.pop_back();
            spareCopyBytes_ -= copy->capacity();
        }
    }
    if (copy == nullptr) copy = std::make_unique<std::vector<char>>();
    return std::shared_ptr<std::vector<char>>(
        copy.release(), [pool = shared_from_this()](std::vector<char>* bytes) { pool->giveBackCopy(bytes); });
}

void MboxBlockPool::giveBackCopy(std::vector<char>* copy) {
    std::unique_ptr<std::vector<char>> owned(copy);
    owned->clear();
    const std::lock_guard lock(mutex_);
    if (stopped_ || spareCopyBytes_ + owned->capacity() > kMostSpareCopyBytes) return;
    spareCopyBytes_ += owned->capacity();
    spareCopies_.push_back(std::move(owned));
}

void MboxBlockPool::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        spare_.clear();
        spareCopies_.clear();
        spareCopyBytes_ = 0;
    }
    returned_.notify_all();
}

// --- MboxReader

MboxReader::MboxReader(int fd, uint64_t from, uint64_t end, std::size_t limit, std::shared_ptr<MboxBlockPool> pool)
    : fd_(fd), from_(from), readTo_(from), end_(end), limit_(std::max(limit, kMboxFactsSpan)), pool_(std::move(pool)) {}

bool MboxReader::next(MboxMessage& message) {
    while (ready_.empty() && !ended_) {
        if (!readBlock()) {
            ended_ = true;
            if (inMessage_) endMessage(readTo_);
        }
    }
    if (ready_.empty()) return false;
    message = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

bool MboxReader::readBlock() {
    if (readTo_ >= end_) return false;
    std::shared_ptr<char[]> bytes = pool_->take();
    if (bytes == nullptr) return false;
    const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(pool_->blockSize(), end_ - readTo_));
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::pread(fd_, bytes.get() + got, wanted - got, static_cast<off_t>(readTo_ + got));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<std::size_t>(count);
    }
    // A file cut shorter since it was opened ends where it now ends.
    if (got == 0) return false;
    previous_ = std::move(block_);
    block_ = Block{std::move(bytes), readTo_, got};
    readTo_ += got;
    marks_.clear();
    splitter_.feed(std::string_view(block_.bytes.get(), got), marks_);
    for (const MboxMark& mark : marks_) {
        const uint64_t at = from_ + mark.offset;
        if (mark.kind == MboxMark::MessageStart) {
            if (inMessage_) endMessage(at);
            startMessage(at);
        } else if (inMessage_ && at >= start_) {
            mayBeQuoted_ = true;
        }
    }
    // A message that goes on past this block keeps its first bytes, as its block will go.
    if (inMessage_) copyStart(readTo_);
    return true;
}

void MboxReader::startMessage(uint64_t at) {
    inMessage_ = true;
    start_ = at;
    mayBeQuoted_ = false;
    copied_.reset();
}

char MboxReader::byteAt(uint64_t offset) const {
    for (const Block* block : {&block_, &previous_})
        if (block->bytes != nullptr && offset >= block->offset && offset - block->offset < block->size)
            return block->bytes.get()[offset - block->offset];
    return 0;
}

void MboxReader::copyStart(uint64_t upTo) {
    if (copied_ == nullptr) copied_ = pool_->takeCopy();
    const uint64_t wanted = std::min(upTo, start_ + limit_);
    for (uint64_t at = start_ + copied_->size(); at < wanted;) {
        const Block& block = at >= block_.offset ? block_ : previous_;
        // Bytes of blocks already gone (the limit was raised since the copy began) stay out.
        if (block.bytes == nullptr || at < block.offset || at - block.offset >= block.size) break;
        const auto from = static_cast<std::size_t>(at - block.offset);
        const auto count = static_cast<std::size_t>(std::min<uint64_t>(wanted - at, block.size - from));
        // Grown by doubling, but never past what the limit lets it hold.
        if (copied_->size() + count > copied_->capacity())
            copied_->reserve(std::min<std::size_t>(limit_, std::max(copied_->size() + count, 2 * copied_->capacity())));
        copied_->insert(copied_->end(), block.bytes.get() + from, block.bytes.get() + from + count);
        at += count;
    }
}

void MboxReader::endMessage(uint64_t at) {
    inMessage_ = false;
    uint64_t end = at;
    // The blank line that mbox writers put after every message is not the message's.
    if (end - start_ >= 2 && byteAt(end - 1) == '\n') {
        if (byteAt(end - 2) == '\n') end -= 1;
        else if (end - start_ >= 4 && byteAt(end - 2) == '\r' && byteAt(end - 3) == '\n' && byteAt(end - 4) == '\r') end -= 2;
    }
    MboxMessage message;
    message.offset = start_;
    message.length = end - start_;
    message.mayBeQuoted = mayBeQuoted_;
    if (start_ < block_.offset) {
        // It began in a block before this one: its start is copied out.
        copyStart(end);
        if (copied_->size() > message.length) copied_->resize(static_cast<std::size_t>(message.length));
        message.start = std::string_view(copied_->data(), copied_->size());
        message.copiedRoom = copied_->capacity();
        message.owner = std::move(copied_);
    } else {
        const auto from = static_cast<std::size_t>(start_ - block_.offset);
        message.start = std::string_view(block_.bytes.get() + from,
                                         static_cast<std::size_t>(std::min<uint64_t>(message.length, kMessageFileLimit)));
        message.owner = block_.bytes;
    }
    message.facts = readMboxMessageFacts(message.start);
    ready_.push_back(std::move(message));
}

}  // namespace platform::mailstore
