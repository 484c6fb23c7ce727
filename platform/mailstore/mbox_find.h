// Finding a listed mbox message again in its file, which may have changed since it was listed:
// compacted, rewritten with new status fields, grown, cut short. A message is known by the
// fingerprint of its start (mbox_message_facts.h), never by its place alone, so another
// message is never taken for it.
#pragma once

#include <cstdint>

#include "platform/mailstore/entry_ids.h"
#include "platform/mailstore/mbox_message_facts.h"

namespace platform::mailstore {

// Whether the file (fd, of `size` bytes) holds the message listed at position and not
// expunged: at its place when it is still there, else the first message in the file with its
// fingerprint. Position then tells where it is and how long, and facts what its start says.
bool findMboxMessage(int fd, uint64_t size, MboxPosition& position, MboxMessageFacts& facts);

}  // namespace platform::mailstore
