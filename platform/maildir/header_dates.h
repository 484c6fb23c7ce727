// Dates of Date and Received headers, read as the full MIME parser reads them.
#pragma once

#include "platform/time.h"

namespace platform::maildir {

// The UTC time of a header date text; false when the text holds no readable date.
bool headerDateTime(const char* text, FILETIME& utc);

}  // namespace platform::maildir
