// The loads of mbox messages into a session's message files (message_file.h).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/file_time.h"
#include "platform/linux/regular_file.h"
#include "platform/mailstore/mbox_find.h"
#include "platform/mailstore/mbox_listing.h"
#include "platform/mailstore/message_file.h"
#include "platform/mailtext/from_quoting.h"
#include "platform/mailtext/header_block.h"

namespace platform::mailstore {

namespace {

// The message's bytes with its body's From quoting undone, in place; their new size.
std::size_t unquotedMessage(char* bytes, std::size_t size) {
    const std::size_t header = mailtext::headerBlockSize(std::string_view(bytes, size));
    return header + mailtext::undoFromQuoting(bytes + header, size - header);
}

// The bytes of the From line that starts an mbox message, its line break included.
std::size_t fromLineSize(std::string_view start) {
    const std::size_t end = start.find('\n');
    return end == std::string_view::npos ? start.size() : end + 1;
}

// Fewer bytes than a load as far as kMessageFileLimit gives.
bool shortened(std::size_t loaded, uint64_t length) {
    return loaded < std::min<uint64_t>(length, kMessageFileLimit);
}

}  // namespace

const LoadedFile* MessageFiles::loadMbox(const std::string& path, MboxPosition& position) {
    letGoOfHeldFile();
    const std::shared_ptr<MboxListing> listing = lentMboxListing(path);
    if (listing == nullptr) return readMbox(path, position, kMessageFileLimit);
    const MboxMessage& listed = listing->listed;
    if (listed.owner == nullptr || listed.offset != position.offset || listed.facts.fingerprint != position.fingerprint)
        return readMbox(path, position, listing->readAhead.limit());
    position.length = listed.length;
    file_.fromLine = fromLineSize(listed.start);
    std::string_view bytes = listed.start.substr(file_.fromLine);
    if (listed.mayBeQuoted) {
        // Its reading's block is shared with other messages: the quoting is undone in a copy.
        char* data = reserve(std::max<std::size_t>(bytes.size(), 1));
        std::memcpy(data, bytes.data(), bytes.size());
        bytes = std::string_view(data, unquotedMessage(data, bytes.size()));
    } else {
        heldMbox_ = listed.owner;
    }
    file_.generation = ++loads_;
    file_.complete = listed.start.size() == listed.length;
    file_.shortened = shortened(listed.start.size(), listed.length);
    file_.bytes = bytes;
    file_.hasWriteTime = listing->hasWriteTime;
    file_.writeTime = listing->writeTime;
    file_.markedRead = listed.facts.read;
    return &file_;
}

const LoadedFile* MessageFiles::loadMboxWhole(const std::string& path, MboxPosition& position) {
    letGoOfHeldFile();
    // The message the file's listing has just split out is where it found it and as long: a
    // look for it would read it all again to its end only to find that out.
    const std::shared_ptr<MboxListing> listing = lentMboxListing(path);
    if (listing != nullptr && listing->listed.offset == position.offset &&
        listing->listed.facts.fingerprint == position.fingerprint) {
        MboxPosition listed = position;
        listed.length = listing->listed.length;
        if (const LoadedFile* file = readMbox(path, listed, kMessageFileLimit, &listing->listed.facts)) {
            position = listed;
            return file;
        }
    }
    return readMbox(path, position, kMessageFileLimit);
}

const LoadedFile* MessageFiles::readMbox(const std::string& path, MboxPosition& position, std::size_t limit,
                                         const MboxMessageFacts* listed) {
    struct stat info {};
    const linux_host::UniqueFd fd = linux_host::openRegularFile(path, &info);
    if (!fd.valid()) return nullptr;
    MboxMessageFacts facts;
    if (listed != nullptr) facts = *listed;
    else if (!findMboxMessage(fd.get(), static_cast<uint64_t>(info.st_size), position, facts)) return nullptr;
    const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(position.length, limit));
    char* data = reserve(wanted == 0 ? 1 : wanted);
    if (::lseek(fd.get(), static_cast<off_t>(position.offset), SEEK_SET) < 0) return nullptr;
    const std::size_t got = readUpTo(fd.get(), data, wanted);
    // Taken at the listing's word, it must still start there as it did.
    if (listed != nullptr && readMboxMessageFacts(std::string_view(data, got)).fingerprint != listed->fingerprint)
        return nullptr;
    file_.generation = ++loads_;
    file_.complete = got == position.length;
    file_.shortened = shortened(got, position.length);
    file_.fromLine = fromLineSize(std::string_view(data, got));
    file_.bytes = std::string_view(data + file_.fromLine, unquotedMessage(data + file_.fromLine, got - file_.fromLine));
    file_.hasWriteTime = linux_host::fileTimeFromUnix(static_cast<int64_t>(info.st_mtim.tv_sec),
                                                      static_cast<int64_t>(info.st_mtim.tv_nsec), file_.writeTime);
    file_.markedRead = facts.read;
    return &file_;
}

}  // namespace platform::mailstore
