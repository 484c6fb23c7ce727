// What the contents table of an mbox folder reads: the file's messages read ahead, and the
// one its last row lists. It is lent while the table lives (lent_readings.h), so that the
// message a row lists is opened from the bytes already read rather than read again.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string_view>

#include "platform/linux/unique_fd.h"
#include "platform/mailstore/mbox_read_ahead.h"
#include "platform/time.h"

namespace platform::mailstore {

// Used by the thread that made it (the table's) alone.
struct MboxListing {
    // Reads the file fd is open on, as far as the length its status gave when it was opened.
    MboxListing(linux_host::UniqueFd fd, const struct stat& info, std::size_t limit);

    // The next message of the file that is not expunged, as `listed`; false after the last.
    bool listNext();

    MboxReadAhead readAhead;
    MboxMessage listed;  // with its bytes, until the next is listed
    bool hasWriteTime = false;
    FILETIME writeTime{};  // the file's, UTC
};

void lendMboxListing(std::string_view path, const std::shared_ptr<MboxListing>& listing);
void withdrawMboxListing(const MboxListing& listing);
// The listing lent for the mbox file at path to this thread, or null.
std::shared_ptr<MboxListing> lentMboxListing(std::string_view path);

}  // namespace platform::mailstore
