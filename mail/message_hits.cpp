#include "mail/message_hits.h"

namespace quarrix {

MessageHit messageHits[kMessageHitCapacity];
int32_t messageHitCount = 0;
MessageDetail messageDetails[kMessageHitCapacity];

void releaseMessageHits() {
    for (int32_t i = 0; i < messageHitCount; ++i) {
        MessageHit& hit = messageHits[i];
        if (hit.message != nullptr) hit.message->Release();
        platform::MAPIFreeBuffer(hit.entryId);
        hit.message = nullptr;
        hit.entryId = nullptr;
    }
    messageHitCount = 0;
}

}  // namespace quarrix
