/*
 * Steps through an mbox file's messages, passing over the expunged ones and keeping the latest
 * with its bytes, while one registry shared by the functions below lends that listing by the
 * file's path.
 */
#include "platform/mailstore/mbox_listing.h"

#include <utility>

#include "platform/linux/file_time.h"
#include "platform/mailstore/lent_readings.h"

namespace platform::mailstore {

namespace {

LentReadings<MboxListing> lentListings;

}  // namespace

MboxListing::MboxListing(linux_host::UniqueFd fd, const struct stat& info, std::size_t limit)
    : readAhead(std::move(fd), static_cast<uint64_t>(info.st_size), limit) {
    hasWriteTime = linux_host::fileTimeFromUnix(static_cast<int64_t>(info.st_mtim.tv_sec),
                                                static_cast<int64_t>(info.st_mtim.tv_nsec), writeTime);
}

bool MboxListing::listNext() {
    listed = MboxMessage{};  // its block goes back before the reading needs another
    while (readAhead.next(listed))
        if (!listed.facts.expunged) return true;
    // The last message read may have been an expunged one: cleared, so that it isn't taken for a
    // listed message and its block isn't held.
    listed = MboxMessage{};
    return false;
}

void lendMboxListing(std::string_view path, const std::shared_ptr<MboxListing>& listing) {
    lentListings.lend(path, listing);
}

void withdrawMboxListing(const MboxListing& listing) { lentListings.withdraw(listing); }

std::shared_ptr<MboxListing> lentMboxListing(std::string_view path) { return lentListings.lent(path); }

}  // namespace platform::mailstore
