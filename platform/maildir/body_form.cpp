/*
 * Decides from the header fields whether the light decoder can read a body, and how. The content
 * type sets html and yields the charset, the transfer encoding is read next, and the charset is
 * matched last. The reading is strict: a type, parameter, encoding or charset in a form not known
 * here gives false, which leaves the message to the full parser.
 */
#include "platform/maildir/body_form.h"

#include <string>
#include <string_view>

namespace platform::maildir {

namespace {

// Changes ASCII letters alone, whatever the locale; other bytes pass as they are.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '+';
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

// "text/plain" or "text/html" with parameters of plain tokens; only charset counts.
bool readContentType(std::string_view raw, BodyForm& form, std::string& charset) {
    if (raw.data() == nullptr) return true;  // text/plain, no charset
    const std::string value = unfoldedValue(raw);
    std::string_view rest = value;
    const std::size_t semicolon = rest.find(';');
    const std::string type = lowered(trimmed(rest.substr(0, semicolon)));
    if (type == "text/html") form.html = true;
    else if (type != "text/plain") return false;
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    bool seenCharset = false;
    while (!rest.empty()) {
        // The split does not look at quotes: name="a;b" is cut to name="a, whose quote is no token
        // character, so such a header is refused rather than misread.
        const std::size_t end = rest.find(';');
        const std::string_view parameter = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Two semicolons in a row end here. A single one at the very end does not: it leaves rest
        // empty, so the loop stops and "text/plain;" is accepted.
        if (parameter.empty()) return false;
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = parameter.substr(0, equals);
        std::string_view text = parameter.substr(equals + 1);
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        if (!isToken(name) || !isToken(text)) return false;
        if (lowered(name) == "charset") {
            if (seenCharset) return false;
            seenCharset = true;
            charset = lowered(text);
        }
    }
    return true;
}

bool readTransferEncoding(std::string_view raw, TransferEncoding& encoding) {
    encoding = TransferEncoding::Identity;
    // A null data pointer stands for an absent field. A value that comes out empty is another
    // case: it matches no name below and is refused.
    if (raw.data() == nullptr) return true;
    const std::string value = lowered(unfoldedValue(raw));
    if (value == "base64") encoding = TransferEncoding::Base64;
    else if (value == "quoted-printable") encoding = TransferEncoding::QuotedPrintable;
    else return value == "7bit" || value == "8bit" || value == "binary";
    return true;
}

}  // namespace

bool readPlainBodyForm(const HeaderFields& fields, BodyForm& form) {
    if (!fields.plain) return false;
    form = BodyForm{};
    std::string charset;
    // A false return may leave form partly filled, so its fields count only after true.
    if (!readContentType(fields.contentType, form, charset) || !readTransferEncoding(fields.transferEncoding, form.encoding))
        return false;
    // charset is in lower case by now. Empty means that none was named, since charset="" already
    // failed isToken.
    if (charset == "iso-8859-1" || charset == "latin1") form.latin1 = true;
    else if (!charset.empty() && charset != "utf-8" && charset != "utf8" && charset != "us-ascii" && charset != "ascii")
        return false;
    return true;
}

}  // namespace platform::maildir
