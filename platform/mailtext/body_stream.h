// The body of a message file as a stream of UTF-16LE bytes: the first text/plain part
// decoded from its transfer encoding and charset, failing that the text of the first
// text/html part. Decoded while read, so a large body costs only what is read of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mailtext/body_form.h"
#include "platform/mapi.h"

namespace platform::mailtext {

// The start of a message as its store loaded it.
struct MessageStart {
    static constexpr uint64_t kWholeFile = UINT64_MAX;

    std::string_view bytes;  // the message's first bytes, as the readers are to see them
    bool complete = false;   // bytes hold the whole message
    // Where the message lies in its file, which is read again when bytes hold only its start:
    // the whole file, or `length` bytes from `offset`, whose header must then still be the one
    // in bytes. With fromQuoted, the body's mbox From quoting is undone (from_quoting.h) as the
    // file is read; bytes have it undone already.
    uint64_t offset = 0;
    uint64_t length = kWholeFile;
    bool fromQuoted = false;
};

// The body of the loaded message (path names its file, read again when the message is larger
// than what was loaded); null when the message has no text part. The text part is found in
// memory and decoded from there when the locator can read the message; any other is parsed
// with GMime.
IStream* openBodyStream(const MessageStart& file, const std::string& path);
// The body of a text part's content (the bytes are copied).
IStream* openTextPartStream(std::string_view content, const BodyForm& form);
// The body of the loaded file, parsed with GMime.
IStream* openParsedBodyStream(const MessageStart& file, const std::string& path);

}  // namespace platform::mailtext
