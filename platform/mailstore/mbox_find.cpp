#include "platform/mailstore/mbox_find.h"

#include <cstdint>
#include <memory>

#include "platform/mailstore/mbox_reader.h"

namespace platform::mailstore {

namespace {

bool isListed(const MboxMessage& message, const MboxPosition& position) {
    return message.facts.fingerprint == position.fingerprint && !message.facts.expunged;
}

bool taken(const MboxMessage& message, MboxPosition& position, MboxMessageFacts& facts) {
    position.offset = message.offset;
    position.length = message.length;
    facts = message.facts;
    return true;
}

}  // namespace

bool findMboxMessage(int fd, uint64_t size, MboxPosition& position, MboxMessageFacts& facts) {
    // On this thread alone: every message is let go before the next is read, so the reading
    // needs no bound on its blocks.
    const auto pool = std::make_shared<MboxBlockPool>(SIZE_MAX);
    MboxMessage message;
    // At its place, read up to the next From line: it may have grown or shrunk there since.
    if (position.offset < size) {
        MboxReader here(fd, position.offset, size, kMboxFactsSpan, pool);
        if (here.next(message) && message.offset == position.offset && isListed(message, position))
            return taken(message, position, facts);
    }
    // Elsewhere: moved by a compaction or a rewrite of the file.
    MboxReader whole(fd, 0, size, kMboxFactsSpan, pool);
    while (whole.next(message))
        if (isListed(message, position)) return taken(message, position, facts);
    return false;
}

}  // namespace platform::mailstore
