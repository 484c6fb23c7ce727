#include "platform/mailstore/message_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/linux/file_time.h"
#include "platform/mailstore/lent_readings.h"
#include "platform/mailstore/maildir_layout.h"
#include "platform/mailstore/mbox_listing.h"
#include "platform/mailtext/header_block.h"

namespace platform::mailstore {

namespace {

LentReadings<FileReadAhead> lentReadAheads;

}  // namespace

void lendReadAhead(std::string_view folderDir, const std::shared_ptr<FileReadAhead>& readAhead) {
    lentReadAheads.lend(folderDir, readAhead);
}

void withdrawReadAhead(const FileReadAhead& readAhead) { lentReadAheads.withdraw(readAhead); }

MessageFiles::~MessageFiles() { letGoOfHeldFile(); }

void MessageFiles::wantWholeFiles(std::string_view folderDir) {
    if (const std::shared_ptr<FileReadAhead> readAhead = lentReadAheads.lent(folderDir))
        readAhead->setLimit(kMessageFileLimit);
    if (const std::shared_ptr<MboxListing> listing = lentMboxListing(folderDir))
        listing->readAhead.setLimit(kMessageFileLimit);
}

char* MessageFiles::reserve(std::size_t size) {
    if (capacity_ < size) {
        // Grows in large steps so that a folder of growing files does not reallocate often.
        std::size_t capacity = capacity_ == 0 ? 64 * 1024 : capacity_;
        while (capacity < size) capacity *= 2;
        data_.reset(new char[capacity]);
        capacity_ = capacity;
    }
    return data_.get();
}

// The file read (size bytes of it, as far as limit) as the one just loaded.
const LoadedFile* MessageFiles::loadedAs(const struct stat& info, const char* data, std::size_t size,
                                         std::size_t limit) {
    file_.generation = ++loads_;
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    file_.complete = fileSize <= limit;
    file_.shortened = fileSize > limit && limit < kMessageFileLimit;
    file_.bytes = std::string_view(data, size);
    file_.hasWriteTime = linux_host::fileTimeFromUnix(static_cast<int64_t>(info.st_mtim.tv_sec),
                                                      static_cast<int64_t>(info.st_mtim.tv_nsec), file_.writeTime);
    return &file_;
}

void MessageFiles::letGoOfHeldFile() {
    file_ = LoadedFile{};
    heldMbox_.reset();
    if (held_ != nullptr) {
        if (const std::shared_ptr<FileReadAhead> readAhead = heldFrom_.lock()) readAhead->giveBack(std::move(held_));
    }
    held_.reset();
    heldFrom_.reset();
}

const LoadedFile* MessageFiles::read(const std::string& path, std::size_t limit) {
    struct stat info {};
    const linux_host::UniqueFd fd = openRegularFile(path, &info);
    if (!fd.valid()) return nullptr;
    // The size from the status is trusted: a file that changes meanwhile is read as it was
    // then, as far as it goes, and no read is spent only to meet its end.
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    const std::size_t wanted = fileSize < limit ? fileSize : limit;
    char* data = reserve(wanted == 0 ? 1 : wanted);
    const std::size_t size = readUpTo(fd.get(), data, wanted);
    return loadedAs(info, data, size, limit);
}

const LoadedFile* MessageFiles::load(std::string_view folderDir, const std::string& path) {
    letGoOfHeldFile();
    const std::shared_ptr<FileReadAhead> readAhead = lentReadAheads.lent(folderDir);
    const std::size_t limit = readAhead != nullptr ? readAhead->limit() : kMessageFileLimit;
    if (readAhead != nullptr) {
        if (std::unique_ptr<ReadAheadFile> taken = readAhead->take(path)) {
            if (!taken->opened) {
                readAhead->giveBack(std::move(taken));
                return nullptr;
            }
            const auto fileSize = static_cast<std::size_t>(taken->info.st_size);
            const std::size_t size = taken->bytes.size();
            // Read ahead before the limit was raised: read again below, as far as it is now.
            if (size < std::min(fileSize, limit)) {
                readAhead->giveBack(std::move(taken));
                return read(path, limit);
            }
            held_ = std::move(taken);
            heldFrom_ = readAhead;
            return loadedAs(held_->info, held_->bytes.data(), size, size < fileSize ? size : fileSize);
        }
    }
    return read(path, limit);
}

const LoadedFile* MessageFiles::loadWhole(const std::string& path) {
    letGoOfHeldFile();
    return read(path, kMessageFileLimit);
}

const LoadedFile* MessageFiles::loaded(uint64_t generation) const {
    return generation != 0 && file_.generation == generation ? &file_ : nullptr;
}

}  // namespace platform::mailstore
