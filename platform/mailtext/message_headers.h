// What a message's header says: the texts and the delivery time the store hands out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi.h"

namespace platform::mailtext {

struct Recipient {
    LONG type = MAPI_TO;
    bool hasName = false;
    std::u16string name;
    std::u16string address;
};

struct MessageHeaders {
    bool hasSubject = false;
    std::u16string subject;  // RFC 2047 decoded
    bool hasSender = false;
    std::u16string sender;   // the address alone of the first From mailbox
    std::vector<Recipient> recipients;  // To, then Cc, then Bcc; groups flattened
    bool hasTime = false;
    FILETIME deliveryTime{};  // UTC: newest Received with a readable date, else Date
};

// Reads a header block (as headerExtent finds it) with GMime's address parser and the
// decoders of header_text and header_dates: the reader for every header, plain or not.
MessageHeaders readMessageHeadersFully(std::string_view block);

}  // namespace platform::mailtext
