// Finds the text part of a message in its bytes without building the message: the first
// text/plain part in the order the parts stand (into multiparts and forwarded messages),
// failing that the first text/html part. Only the boundaries are looked for in the parts
// passed over, so an attachment costs a scan for the next boundary and nothing more.
//
// It reads as GMime's parser reads, and gives up on anything it does not read the same way
// (comments or RFC 2231 parameters in a type, a repeated field, an unknown encoding, nesting
// boundaries that are prefixes of one another, parts cut off by the end of what was loaded),
// so that the message is then left to GMime. Where GMime reads a message wrongly, it reads it
// as it should be read instead, and the same rule is applied to GMime's parts (body_stream):
// a type without a subtype is text/plain, and a part whose header lines run into its text
// with no blank line between them has that text as its content. A message that is itself a
// message/rfc822 sent in base64 or quoted-printable (as some gateways forward mail) is read
// as the message its decoded content holds; GMime would read the encoded text as one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/mailtext/body_form.h"

namespace platform::mailtext {

// Deeper nesting than this is not a real message; its parts are not looked into.
constexpr int kMaxPartDepth = 32;

enum class TextPartSearch {
    Found,
    // The first text/plain part, cut off by the end of what was loaded: content is its start,
    // and where it ends is not known.
    FoundStart,
    NoText,
    Unclear,
};

struct TextPart {
    std::string_view content;  // still in its transfer encoding
    BodyForm form;
    // Holds the bytes content lies in when they are not the message's own: those of the
    // message a message encloses in base64 or quoted-printable.
    std::shared_ptr<const std::string> enclosing;
    // A part's header ran into its text with no blank line, which GMime reads otherwise
    // (set whatever the search found).
    bool lenient = false;
};

// Looks in message (its header block is the first headerSize bytes); complete is false when
// the bytes are only the first part of the file.
TextPartSearch locateTextPart(std::string_view message, std::size_t headerSize, bool complete, TextPart& part);

}  // namespace platform::mailtext
