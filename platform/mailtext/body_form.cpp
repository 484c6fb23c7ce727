/*
 * Reads the Content-Type and Content-Transfer-Encoding values of a part and sorts charset names
 * into those that need no conversion, Latin-1 and the rest. A value is first unfolded, then cut at
 * its separators, and each piece must pass a strict character check before it is used. Whatever
 * fails a check makes the reader return false instead of guessing.
 */
#include "platform/mailtext/body_form.h"

#include "platform/linux/ascii_text.h"

namespace platform::mailtext {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmedValue(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// RFC 2045 token characters: printable ASCII but blanks and the specials.
bool isTokenChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative and the first test refuses them; where
    // it is unsigned, the second does.
    if (c <= ' ' || c >= 0x7F) return false;
    for (char special : std::string_view("()<>@,;:\\\"/[]?=")) {
        if (c == special) return false;
    }
    return true;
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!isTokenChar(c)) return false;
    }
    return true;
}

bool isUnquotedValue(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!isTokenChar(c) && c != '=') return false;
    }
    return true;
}

// A quoted string with no escapes and nothing but printable ASCII and blanks in it.
bool isSimpleQuoted(std::string_view text) {
    for (char c : text) {
        if (c == '"' || c == '\\' || (c < ' ' && c != '\t') || c >= 0x7F) return false;
    }
    return true;
}

// The value with every fold (a line break followed by a blank) joined.
std::string unfolded(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // Only the line break goes; the blank after it stays, and trimming removes it later where
        // it borders a name or value.
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

}  // namespace

bool readMediaType(std::string_view value, MediaType& media) {
    media = MediaType{};
    // The views below point into this string, so it must outlive them; what goes into media is
    // copied.
    const std::string whole = unfolded(value);
    std::string_view rest = whole;
    const std::size_t semicolon = rest.find(';');
    const std::string_view type = trimmedValue(rest.substr(0, semicolon));
    const std::size_t slash = type.find('/');
    media.type = linux_host::lowerAsciiCopy(trimmedValue(type.substr(0, slash)));
    if (slash != std::string_view::npos) media.subtype = linux_host::lowerAsciiCopy(trimmedValue(type.substr(slash + 1)));
    // "text/" is defaulted here, but "image/" keeps its empty subtype and is refused by the token
    // check below. Parameters are still read after a default, so "text; charset=utf-8" keeps its
    // charset.
    if (slash == std::string_view::npos || (media.type == "text" && media.subtype.empty())) {
        // A type without a subtype ("text", "application-x-gzip") is not a media type: it is
        // read as plain text, as a missing one is.
        media.type = "text";
        media.subtype = "plain";
    }
    if (!isToken(media.type) || !isToken(media.subtype)) return false;
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    bool seenCharset = false, seenBoundary = false;
    // Each turn takes one parameter off the front of rest, along with the ";" after it.
    while (!trimmedValue(rest).empty()) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string name = linux_host::lowerAsciiCopy(trimmedValue(rest.substr(0, equals)));
        // "*" is a legal token character, so isToken() alone would let "charset*" through.
        if (!isToken(name) || name.find('*') != std::string::npos) return false;  // RFC 2231 forms
        rest = rest.substr(equals + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        std::string_view text;
        if (!rest.empty() && rest.front() == '"') {
            // This may stop at an escaped quote, but the text before it then ends in a backslash,
            // which isSimpleQuoted() refuses.
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) return false;
            text = rest.substr(1, close - 1);
            if (!isSimpleQuoted(text)) return false;
            rest = rest.substr(close + 1);
        } else {
            // Unquoted values with "=" in them ("boundary=----=_Part_1") are as common as
            // quoted ones, and read the same.
            const std::size_t end = rest.find(';');
            text = trimmedValue(rest.substr(0, end));
            if (!isUnquotedValue(text)) return false;
            // The ";" is left in place so that quoted and unquoted values both go through the
            // separator check below.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        rest = trimmedValue(rest);
        if (!rest.empty()) {
            if (rest.front() != ';') return false;
            rest.remove_prefix(1);  // a ";" with nothing after it ends the value as well
        }
        // Only charset and boundary are kept and checked for repeats; other parameters must be
        // well formed but are otherwise ignored.
        if (name == "charset") {
            if (seenCharset) return false;
            seenCharset = true;
            media.charset = linux_host::lowerAsciiCopy(trimmedValue(text));
        } else if (name == "boundary") {
            // An empty boundary is refused, while an empty charset passes and counts as not given.
            if (seenBoundary || text.empty()) return false;
            seenBoundary = true;
            media.boundary = std::string(text);
        }
    }
    return true;
}

bool readTransferEncoding(std::string_view value, TransferEncoding& encoding) {
    const std::string name = linux_host::lowerAsciiCopy(trimmedValue(unfolded(value)));
    // Set before the name is compared, so the caller finds Identity even when the result is false.
    encoding = TransferEncoding::Identity;
    if (name == "base64") encoding = TransferEncoding::Base64;
    else if (name == "quoted-printable") encoding = TransferEncoding::QuotedPrintable;
    else return name == "7bit" || name == "8bit" || name == "binary";
    return true;
}

// The comparison is exact, so the name must already be in lower case, as readMediaType() leaves
// it.
bool isUtf8OrAscii(std::string_view lowerCharset) {
    return lowerCharset.empty() || lowerCharset == "utf-8" || lowerCharset == "utf8" || lowerCharset == "us-ascii" ||
           lowerCharset == "ascii";
}

bool isLatin1(std::string_view lowerCharset) { return lowerCharset == "iso-8859-1" || lowerCharset == "latin1"; }

}  // namespace platform::mailtext
