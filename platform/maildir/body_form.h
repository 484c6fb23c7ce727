// How the body of a message that is one text part is written, when the light decoder can
// read it: text/plain or text/html, no transfer encoding, base64 or quoted-printable, and
// UTF-8, US-ASCII or ISO-8859-1 (or no charset). Any other message — multipart, another
// charset, an odd header — is decoded by the full MIME parser.
#pragma once

#include "platform/maildir/header_fields.h"

namespace platform::maildir {

enum class TransferEncoding { Identity, Base64, QuotedPrintable };

struct BodyForm {
    bool html = false;
    TransferEncoding encoding = TransferEncoding::Identity;
    bool latin1 = false;  // ISO-8859-1, else read as UTF-8
};

// False when the header leaves the body to the full parser.
bool readPlainBodyForm(const HeaderFields& fields, BodyForm& form);

}  // namespace platform::maildir
