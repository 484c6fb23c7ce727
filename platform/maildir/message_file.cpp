#include "platform/maildir/message_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/maildir/header_block.h"
#include "platform/maildir/maildir_layout.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::maildir {

namespace {

// A header larger than this is not a real one; a file that is not mail at all costs no
// more than this.
constexpr std::size_t kHeaderLimit = 256 * 1024;

struct SharedBuffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    LoadedFile file;
    // The read-ahead's buffer the loaded file lies in, given back at the next load; always
    // one of the current read-ahead's.
    std::unique_ptr<ReadAheadFile> held;
};

thread_local SharedBuffer shared;
// Counted across threads, so that a message opened on one thread never takes another
// thread's buffer for its own.
std::atomic<uint64_t> loads{0};

char* reserve(std::size_t size) {
    if (shared.capacity < size) {
        // Grows in large steps so that a folder of growing files does not reallocate often.
        std::size_t capacity = shared.capacity == 0 ? 64 * 1024 : shared.capacity;
        while (capacity < size) capacity *= 2;
        shared.data.reset(new char[capacity]);
        shared.capacity = capacity;
    }
    return shared.data.get();
}

bool writeTimeOf(const struct stat& info, FILETIME& utc) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const int64_t seconds = static_cast<int64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970;
    if (seconds < 0) return false;
    utc.ticks = static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100u;
    return true;
}

thread_local FileReadAhead* readAhead = nullptr;

// The file read (size bytes of it, as far as limit) as the one just loaded.
const LoadedFile* loaded(const struct stat& info, const char* data, std::size_t size, std::size_t limit) {
    LoadedFile& file = shared.file;
    file.generation = ++loads;
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    file.complete = fileSize <= limit;
    file.shortened = fileSize > limit && limit < kMessageFileLimit;
    file.bytes = std::string_view(data, size);
    file.hasWriteTime = writeTimeOf(info, file.writeTime);
    return &file;
}

void letGoOfHeldFile() {
    shared.file = LoadedFile{};
    if (shared.held != nullptr && readAhead != nullptr) readAhead->giveBack(std::move(shared.held));
    shared.held.reset();
}

}  // namespace

void setMessageReadAhead(FileReadAhead* ahead) {
    letGoOfHeldFile();
    readAhead = ahead;
}

FileReadAhead* messageReadAhead() { return readAhead; }

void wantWholeMessageFiles() {
    if (readAhead != nullptr) readAhead->setLimit(kMessageFileLimit);
}

namespace {

const LoadedFile* readMessageFile(const std::string& path, std::size_t limit) {
    struct stat info {};
    const linux_host::UniqueFd fd = openRegularFile(path, &info);
    if (!fd.valid()) return nullptr;
    // The size from the status is trusted: a file that changes meanwhile is read as it was
    // then, as far as it goes, and no read is spent only to meet its end.
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    const std::size_t wanted = fileSize < limit ? fileSize : limit;
    char* data = reserve(wanted == 0 ? 1 : wanted);
    const std::size_t size = readUpTo(fd.get(), data, wanted);
    return loaded(info, data, size, limit);
}

}  // namespace

const LoadedFile* loadMessageFile(const std::string& path) {
    letGoOfHeldFile();
    const std::size_t limit = readAhead != nullptr ? readAhead->limit() : kMessageFileLimit;
    if (readAhead != nullptr) {
        if (std::unique_ptr<ReadAheadFile> read = readAhead->take(path)) {
            if (!read->opened) {
                readAhead->giveBack(std::move(read));
                return nullptr;
            }
            const auto fileSize = static_cast<std::size_t>(read->info.st_size);
            const std::size_t size = read->bytes.size();
            // Read ahead before the limit was raised: read again below, as far as it is now.
            if (size < std::min(fileSize, limit)) {
                readAhead->giveBack(std::move(read));
                return readMessageFile(path, limit);
            }
            shared.held = std::move(read);
            return loaded(shared.held->info, shared.held->bytes.data(), size, size < fileSize ? size : fileSize);
        }
    }
    return readMessageFile(path, limit);
}

const LoadedFile* loadWholeMessageFile(const std::string& path) {
    letGoOfHeldFile();
    return readMessageFile(path, kMessageFileLimit);
}

const LoadedFile* loadedFile(uint64_t generation) {
    return generation != 0 && shared.file.generation == generation ? &shared.file : nullptr;
}

std::size_t headerBlockSize(std::string_view bytes) { return headerExtent(bytes, kHeaderLimit).size; }

}  // namespace platform::maildir
