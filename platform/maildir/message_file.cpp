#include "platform/maildir/message_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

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

// The file read into the shared buffer (size bytes of it) as the one just loaded.
const LoadedFile* loaded(const struct stat& info, std::size_t size) {
    LoadedFile& file = shared.file;
    file.generation = ++loads;
    file.complete = static_cast<std::size_t>(info.st_size) <= kMessageFileLimit;
    file.bytes = std::string_view(shared.data.get(), size);
    file.hasWriteTime = writeTimeOf(info, file.writeTime);
    return &file;
}

}  // namespace

void setMessageReadAhead(FileReadAhead* ahead) { readAhead = ahead; }

FileReadAhead* messageReadAhead() { return readAhead; }

const LoadedFile* loadMessageFile(const std::string& path) {
    shared.file = LoadedFile{};
    if (readAhead != nullptr) {
        if (std::unique_ptr<ReadAheadFile> read = readAhead->take(path)) {
            const std::size_t size = read->bytes.size();
            const LoadedFile* file = nullptr;
            if (read->opened) {
                char* data = reserve(size == 0 ? 1 : size);
                if (size > 0) std::memcpy(data, read->bytes.data(), size);
                file = loaded(read->info, size);
            }
            readAhead->giveBack(std::move(read));
            return file;
        }
    }
    struct stat info {};
    const int fd = openRegularFile(path, &info);
    if (fd < 0) return nullptr;
    // The size from the status is trusted: a file that changes meanwhile is read as it was
    // then, as far as it goes, and no read is spent only to meet its end.
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    const std::size_t wanted = fileSize < kMessageFileLimit ? fileSize : kMessageFileLimit;
    const std::size_t size = readUpTo(fd, reserve(wanted == 0 ? 1 : wanted), wanted);
    ::close(fd);
    return loaded(info, size);
}

const LoadedFile* loadedFile(uint64_t generation) {
    return generation != 0 && shared.file.generation == generation ? &shared.file : nullptr;
}

std::size_t headerBlockSize(std::string_view bytes) { return headerExtent(bytes, kHeaderLimit).size; }

}  // namespace platform::maildir
