// One message file read into a buffer that every message of the thread shares, so a search
// reads each file once and allocates nothing per message for it. The buffer holds one file at
// a time; a message asks whether it still holds its own file before using it. A file read
// ahead is used where the read-ahead put it, not copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time.h"

namespace platform {
class FileReadAhead;
}

namespace platform::maildir {

// A file larger than this is read only this far; the rest stays on disk.
constexpr std::size_t kMessageFileLimit = 256 * 1024;
// While a search has asked for no body, the files of a folder are read ahead only this far:
// far enough for the header of nearly any message (a longer one is read again in full).
constexpr std::size_t kMessageHeaderReadLimit = 16 * 1024;

struct LoadedFile {
    uint64_t generation = 0;   // different for every load; 0 means nothing loaded
    std::string_view bytes;    // the file's first bytes, at most kMessageFileLimit
    bool complete = false;     // bytes holds the whole file
    bool shortened = false;    // read only as far as a header needs, not as far as it could be
    bool hasWriteTime = false;
    FILETIME writeTime{};      // UTC
};

// Reads the regular file at path into the shared buffer (special files are refused, never
// blocked on), as far as the read-ahead's limit when there is one, else as far as
// kMessageFileLimit. Null when the file cannot be opened; the buffer then holds nothing.
const LoadedFile* loadMessageFile(const std::string& path);

// While a folder's messages are read ahead on another core, loadMessageFile takes them
// from there (null: none are). Changing it lets go of the file loaded from the one before.
void setMessageReadAhead(FileReadAhead* readAhead);
FileReadAhead* messageReadAhead();

// The same, read now and as far as kMessageFileLimit, whatever the read-ahead's limit.
const LoadedFile* loadWholeMessageFile(const std::string& path);

// A body is wanted: from now on the files are read as far as kMessageFileLimit.
void wantWholeMessageFiles();

// The shared buffer's file when it is still the one of that load, else null.
const LoadedFile* loadedFile(uint64_t generation);

// Where the header ends and the body starts (see headerExtent): just past its blank line,
// at the first line that is no header field, 0 for a file with no header at all, or the
// whole of bytes (at most the header limit) when the header runs to their end.
std::size_t headerBlockSize(std::string_view bytes);

}  // namespace platform::maildir
