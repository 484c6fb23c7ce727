// Message files read for the messages a session opens: as far as their header needs, or
// whole, into one buffer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mailstore/entry_ids.h"
#include "platform/mailstore/mbox_message_facts.h"
#include "platform/readahead/file_read_ahead.h"
#include "platform/time.h"

namespace platform::mailstore {

// A file larger than this is read only this far; the rest stays on disk.
constexpr std::size_t kMessageFileLimit = 256 * 1024;
// While a search has asked for no body, the files of a folder are read ahead only this far:
// far enough for the header of most messages (1 - 4 KB; a longer one is read again in full),
// so that the copy out of the page cache is no larger than the header needs.
constexpr std::size_t kMessageHeaderReadLimit = 4 * 1024;

struct LoadedFile {
    uint64_t generation = 0;   // different for every load; 0 means nothing loaded
    std::string_view bytes;    // the file's first bytes, at most kMessageFileLimit
    bool complete = false;     // bytes holds the whole file
    bool shortened = false;    // read only as far as a header needs, not as far as it could be
    bool hasWriteTime = false;
    FILETIME writeTime{};      // UTC
    bool markedRead = false;   // an mbox message its mail program has marked read
    std::size_t fromLine = 0;  // an mbox message's From line, which is the file's, not the message's: not in bytes
};

// While a folder's contents table lives, it lends its read-ahead for the files of that folder:
// loads of them on the thread that made the read-ahead (its one taker), through any session
// (a search opens a folder's table through one session and its messages through another),
// take them from where the read-ahead put them instead of reading them. Each folder's files
// come from its own table's read-ahead, whatever other tables are open; of two live tables
// over the same folder, the one made last lends. The table withdraws it before it goes.
void lendReadAhead(std::string_view folderDir, const std::shared_ptr<FileReadAhead>& readAhead);
void withdrawReadAhead(const FileReadAhead& readAhead);

// The message files of one session, read one at a time into a buffer that every message of
// the session shares, so a search reads each file once and allocates nothing per message for
// it. A message asks whether the buffer still holds its own file (by the load's generation)
// before using it. A session and what it hands out are used by one thread at a time.
class MessageFiles {
public:
    MessageFiles() = default;
    ~MessageFiles();
    MessageFiles(const MessageFiles&) = delete;
    MessageFiles& operator=(const MessageFiles&) = delete;

    // Reads the regular file at path, in folderDir, into the buffer (special files are
    // refused, never blocked on), as far as the folder's read-ahead's limit when there is one,
    // else as far as kMessageFileLimit. Null when the file cannot be opened; the buffer then
    // holds nothing.
    const LoadedFile* load(std::string_view folderDir, const std::string& path);

    // The same, read now and as far as kMessageFileLimit, whatever a read-ahead's limit.
    const LoadedFile* loadWhole(const std::string& path);

    // The message of the mbox file at path that was listed at position: taken from the
    // reading the file's contents table lends when that holds it, else read from the file (as
    // far as kMessageFileLimit) where it is now, which position then tells (mbox_find.h). Null
    // when the file no longer holds it. Its body's From quoting is undone.
    const LoadedFile* loadMbox(const std::string& path, MboxPosition& position);
    // The same, read from the file now.
    const LoadedFile* loadMboxWhole(const std::string& path, MboxPosition& position);

    // A body is wanted in folderDir (or the mbox file): from now on its messages are read as
    // far as kMessageFileLimit.
    void wantWholeFiles(std::string_view folderDir);

    // The buffer's file when it is still the one of that load, else null.
    const LoadedFile* loaded(uint64_t generation) const;

private:
    char* reserve(std::size_t size);
    const LoadedFile* read(const std::string& path, std::size_t limit);
    const LoadedFile* loadedAs(const struct stat& info, const char* data, std::size_t size, std::size_t limit);
    // The message found again in the file; or, with listed (what its listing found at position,
    // whose length is then trusted), read there if it still starts as it did.
    const LoadedFile* readMbox(const std::string& path, MboxPosition& position, std::size_t limit,
                               const MboxMessageFacts* listed = nullptr);
    void letGoOfHeldFile();

    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    LoadedFile file_;
    uint64_t loads_ = 0;
    // The read-ahead's buffer the loaded file lies in, given back to heldFrom_ at the next
    // load when that is still there (else simply freed: the buffer is the file's own).
    std::unique_ptr<ReadAheadFile> held_;
    std::weak_ptr<FileReadAhead> heldFrom_;
    // The block (or copy) of an mbox reading the loaded message lies in.
    std::shared_ptr<const void> heldMbox_;
};

}  // namespace platform::mailstore
