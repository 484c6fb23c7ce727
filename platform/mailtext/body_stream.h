// The body of a message file as a stream of UTF-16LE bytes: the first text/plain part
// decoded from its transfer encoding and charset, failing that the text of the first
// text/html part. Decoded while read, so a large body costs only what is read of it.
#pragma once

#include <string>
#include <string_view>

#include "platform/mailtext/body_form.h"
#include "platform/mapi.h"

namespace platform::mailtext {

// The start of a message as its store loaded it.
struct MessageStart {
    std::string_view bytes;  // the message's first bytes
    bool complete = false;   // bytes hold the whole message
};

// The body of the loaded file (path names it again when the file is larger than what was
// loaded); null when the message has no text part. The text part is found in memory and
// decoded from there when the locator can read the message; any other is parsed with GMime.
IStream* openBodyStream(const MessageStart& file, const std::string& path);
// The body of a text part's content (the bytes are copied).
IStream* openTextPartStream(std::string_view content, const BodyForm& form);
// The body of the loaded file, parsed with GMime.
IStream* openParsedBodyStream(const MessageStart& file, const std::string& path);

}  // namespace platform::mailtext
