// The texts of one message that the email search tests, read through its properties.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mapi.h"
#include "platform/owners.h"
#include "platform/time.h"

namespace quarrix {

// 19 reads of 1023 bytes give at most 9718 units.
constexpr std::size_t kBodyReadSize = 1023;
constexpr std::size_t kBodyReadCount = 19;

struct MessageTexts {
    char16_t sender[80];
    char16_t subject[80];
    char16_t recipientsText[500];
    char16_t bodyText[10240];
    platform::SYSTEMTIME date;  // the delivery time in local time, when hasDate
    bool hasDate;
    uint32_t flags;
};

// Writes the delivery time as a row shows it; empty when the message has none. Only a message
// that is listed needs it.
void formatDeliveryTime(const MessageTexts& texts, char16_t (&timeText)[60]);

// Reads the subject, delivery time, sender, recipients and flags, and returns the value array
// of PR_ENTRYID (null when it cannot be read). A message whose flags are exactly from-me and
// unsent shows no sender, subject or recipients.
platform::BufferPtr<platform::SPropValue> readMessageTexts(platform::IMessage* message, MessageTexts& texts);

// Reads the body as far as 19 reads of 1023 bytes go into texts.bodyText and returns the
// number of units written before the terminator (a zero unit among them ends the text
// earlier).
std::size_t readBodyText(platform::IMessage* message, MessageTexts& texts);

}  // namespace quarrix
