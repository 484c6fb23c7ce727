/*
 * Defines the shared hit tables, whose count bounds the valid entries.
 */
#include "mail/message_hits.h"

namespace quarrix {

MessageHit messageHits[kMessageHitCapacity];
int32_t messageHitCount = 0;
MessageDetail messageDetails[kMessageHitCapacity];

void releaseMessageHits() {
    for (int32_t i = 0; i < messageHitCount; ++i) {
        MessageHit& hit = messageHits[i];
        hit.message.reset();
        hit.entryId.reset();
    }
    // Old texts stay behind; the zero count hides them.
    messageHitCount = 0;
}

}  // namespace quarrix
