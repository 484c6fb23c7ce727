// How a message's text part is written, read from the part's own header fields: its media
// type, transfer encoding and charset, and for a multipart its boundary. Only the plain forms
// that every MIME reader reads alike are accepted; any other (comments, RFC 2231 parameters,
// repeated parameters, an unknown encoding) is reported as unclear, and the message is then
// left to the full MIME parser.
#pragma once

#include <string>
#include <string_view>

namespace platform::mailtext {

enum class TransferEncoding { Identity, Base64, QuotedPrintable };

// A Content-Type value. A missing field is text/plain; a type with no subtype ("text",
// "text/", "application-x-gzip") is read as text/plain too, as MIME readers default a type
// they cannot read, instead of as an unknown type.
struct MediaType {
    std::string type;     // lower case
    std::string subtype;  // lower case
    std::string charset;  // lower case; empty when not given
    std::string boundary; // as written; empty when not given

    bool is(std::string_view wantedType, std::string_view wantedSubtype) const {
        return type == wantedType && subtype == wantedSubtype;
    }
    bool isPlainText() const { return type == "text" && subtype == "plain"; }
};

// False when the value is not in a plain form (the type is then unknown): comments, quoted
// pairs, RFC 2231 parameters, a repeated charset or boundary.
bool readMediaType(std::string_view value, MediaType& media);
// False for an encoding other than 7bit, 8bit, binary, base64 and quoted-printable.
bool readTransferEncoding(std::string_view value, TransferEncoding& encoding);

// How the chosen text part's content is decoded.
struct BodyForm {
    bool html = false;
    TransferEncoding encoding = TransferEncoding::Identity;
    std::string charset;  // lower case; empty, UTF-8 or US-ASCII are read as UTF-8
};

// Charsets read as UTF-8 without conversion, as the full parser reads them.
bool isUtf8OrAscii(std::string_view lowerCharset);
bool isLatin1(std::string_view lowerCharset);

}  // namespace platform::mailtext
