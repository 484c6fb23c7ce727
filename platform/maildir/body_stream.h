// The body of a message file as a stream of UTF-16LE bytes: the first text/plain part
// decoded from its transfer encoding and charset, failing that the text of the first
// text/html part. Decoded while read, so a large body costs only what is read of it.
#pragma once

#include "platform/mapi.h"

namespace platform::maildir {

// Takes the open file; null (the file closed) when the message has no text part.
IStream* openBodyStream(int fd);

}  // namespace platform::maildir
