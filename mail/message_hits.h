// The hit table of the email search and the detail records the message view shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mapi.h"
#include "platform/owners.h"

namespace quarrix {

constexpr std::size_t kMessageHitCapacity = 200;

struct MessageHit {
    char16_t subject[80];
    char16_t sender[80];
    char16_t detailText[100];
    platform::BufferPtr<platform::SPropValue> entryId;  // the value array PR_ENTRYID was read into, or null
    platform::ObjectPtr<platform::IMessage> message;    // kept open so that the body can be read later
};

struct MessageDetail {
    char16_t subject[80];
    char16_t sender[60];
    char16_t timeText[60];
};

extern MessageHit messageHits[kMessageHitCapacity];
extern int32_t messageHitCount;
// Same index as the hit.
extern MessageDetail messageDetails[kMessageHitCapacity];

// Gives back the message objects and entry ids of the listed hits and empties the table.
// The next search does this itself, and the program before it ends: the table outlives the
// stores, so what it holds must not wait for its own destruction.
void releaseMessageHits();

}  // namespace quarrix
