// Reading an mbox file's messages in file order, in bounded memory whatever the file's size:
// the file is read in blocks from a small pool, split at its From lines, and each message is
// handed out with its first bytes in one piece (within its block, or copied out when it
// crosses a block's end), its extent and what its start tells (mbox_message_facts.h). The
// file is read only as far as the length given (the length it had when it was opened), and
// only with read(): never mapped, never locked.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/mailstore/mbox_message_facts.h"
#include "platform/mailstore/mbox_split.h"

namespace platform::mailstore {

// Bytes of the file read at once: few enough that the blocks a reading cycles through stay in
// the processor's cache, where copying the file in costs a fraction of copying it to memory
// (measured: the search of a 450 MB mbox with 64 KB blocks takes 0.65 of its time with 256 KB
// blocks); a message larger than a block has its start copied out of the blocks it crosses.
constexpr std::size_t kMboxBlockSize = 64 * 1024;
// No block is smaller: a message's end, and the start of one found across a block's end,
// never lie further back than the block before.
constexpr std::size_t kMboxSmallestBlock = 16;

// A message of an mbox file. Thunderbird's expunged messages are handed out too; the caller
// passes them over.
struct MboxMessage {
    uint64_t offset = 0;  // of its From line
    uint64_t length = 0;  // up to the next From line, without the blank line before it
    MboxMessageFacts facts;
    bool mayBeQuoted = false;  // holds a '>' followed by "From ": may have From quoting to undo
    // Its first bytes: the whole message or as far as the reader's limit (at least
    // kMboxFactsSpan, at most kMessageFileLimit), as they lie in the file. Valid while owner lives.
    std::string_view start;
    std::shared_ptr<const void> owner;  // a block of the file, or a copy of its own
    std::size_t copiedRoom = 0;         // when owner is its own copy, the bytes it has room for
};

// The blocks one reading may have at a time, in use by the reader or by the messages handed
// out, and the buffers of the starts copied out of them; a block or buffer handed out with a
// message comes back when the message's owner goes, so the pool outlives the reader as long as
// any message does. Buffers are kept for the next copies because a fresh one costs the reading
// a page fault for each page it fills, and its release a trim of the heap on the taker's
// thread (a fifth of an mbox search's time with the body option). Shared between the reader's
// thread and the taker's: its lists are touched only under its lock.
class MboxBlockPool : public std::enable_shared_from_this<MboxBlockPool> {
public:
    // Blocks of blockSize bytes (kMboxBlockSize but in tests), at most `most` in use at once;
    // a take() that has to wait goes on once `refill` are free, so that a reading ahead of
    // its taker is woken once for several blocks rather than for each.
    explicit MboxBlockPool(std::size_t most, std::size_t blockSize = kMboxBlockSize, std::size_t refill = 1)
        : most_(most), blockSize_(std::max(blockSize, kMboxSmallestBlock)), refill_(std::clamp<std::size_t>(refill, 1, most)) {}
    std::size_t blockSize() const { return blockSize_; }
    // A block; waits while `most` are in use. Null once stopped.
    std::shared_ptr<char[]> take();
    // Called by take() (without the pool's lock) before it waits: whoever holds the blocks in
    // use must be told to go on, or nothing would give one back. Set before the first take().
    void onWait(std::function<void()> beforeWaiting) { beforeWaiting_ = std::move(beforeWaiting); }
    // An empty buffer for a message's copied start, one given back if there is one.
    std::shared_ptr<std::vector<char>> takeCopy();
    // Wakes a take() that waits, and makes it and every later one give null.
    void stop();

private:
    void giveBack(char* block);
    void giveBackCopy(std::vector<char>* copy);

    const std::size_t most_;
    const std::size_t blockSize_;
    const std::size_t refill_;
    std::function<void()> beforeWaiting_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<char[]>> spare_;
    std::vector<std::unique_ptr<std::vector<char>>> spareCopies_;
    std::size_t spareCopyBytes_ = 0;  // the capacity of spareCopies_
    std::size_t inUse_ = 0;
    bool waiting_ = false;
    bool stopped_ = false;
};

// One reading of a file, on one thread.
class MboxReader {
public:
    // Reads fd (which the caller keeps open) from `from`, a message start, up to `end`; the
    // first `limit` bytes of a message that crosses a block's end are copied out for it.
    MboxReader(int fd, uint64_t from, uint64_t end, std::size_t limit, std::shared_ptr<MboxBlockPool> pool);

    // The next message; false after the last one, or when the file cannot be read further.
    bool next(MboxMessage& message);

    // From the next block read on, messages that cross a block's end are copied this far.
    void setLimit(std::size_t limit) { limit_ = std::max(limit, kMboxFactsSpan); }

private:
    struct Block {
        std::shared_ptr<char[]> bytes;
        uint64_t offset = 0;
        std::size_t size = 0;
    };

    bool readBlock();
    void startMessage(uint64_t at);
    void endMessage(uint64_t at);
    void copyStart(uint64_t upTo);
    char byteAt(uint64_t offset) const;

    int fd_;
    uint64_t from_;    // where the reading started: offsets of the splitter's marks count from here
    uint64_t readTo_;  // the next file offset to read
    uint64_t end_;
    std::size_t limit_;
    std::shared_ptr<MboxBlockPool> pool_;
    MboxSplitter splitter_;
    std::vector<MboxMark> marks_;
    Block block_;     // the block read last
    Block previous_;  // the one before it, while a message started there may need its bytes
    bool ended_ = false;
    std::deque<MboxMessage> ready_;
    // The message being read: where it starts, and its first bytes once they are copied out.
    bool inMessage_ = false;
    uint64_t start_ = 0;
    bool mayBeQuoted_ = false;
    std::shared_ptr<std::vector<char>> copied_;
};

}  // namespace platform::mailstore
