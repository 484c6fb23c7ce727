// Dates of Date and Received headers, read as the full MIME parser reads them.
#pragma once

#include "platform/mailtext/header_fields.h"
#include "platform/time.h"

namespace platform::mailtext {

// The UTC time of a header date text; false when the text holds no readable date. The
// common form "Wed, 10 May 2006 08:00:00 +0000" is read directly, any other by GMime.
bool headerDateTime(const char* text, FILETIME& utc);
// The same, always read by GMime.
bool headerDateTimeFully(const char* text, FILETIME& utc);

// A message's delivery time: the stamp of the newest Received line that has a readable
// one, else the Date.
bool deliveryTime(const HeaderFields& fields, FILETIME& utc);

}  // namespace platform::mailtext
