#include "platform/mailtext/plain_headers.h"

#include <algorithm>

#include "platform/linux/ascii_text.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/header_text.h"
#include "platform/mailtext/utf8_decoder.h"

namespace platform::mailtext {

namespace {

bool isAtomChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-':
    case '/': case '=': case '?': case '^': case '_': case '`': case '{': case '|': case '}': case '~':
        return true;
    default:
        return false;
    }
}

// Atoms joined by single dots.
bool isDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (text[i + 1] == '.') return false;
        } else if (!isAtomChar(text[i])) {
            return false;
        }
    }
    return true;
}

// local@domain; a lone word is left to the full parser, which may join it to the next item.
bool isPlainAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos) return false;
    // A domain label in punycode ("xn--"): the full parser shows it in Unicode.
    if (linux_host::containsIgnoringCase(address.substr(at + 1), "xn--")) return false;
    return isDotAtom(address.substr(0, at)) && isDotAtom(address.substr(at + 1));
}

// Words of atoms separated by single spaces.
bool isPlainPhrase(std::string_view phrase) {
    if (phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ') return false;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == ' ') {
            if (phrase[i + 1] == ' ') return false;
        } else if (!isAtomChar(phrase[i])) {
            return false;
        }
    }
    return true;
}

std::u16string widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool hasEncodedWord(std::string_view text) { return text.find("=?") != std::string_view::npos; }

// A display name written only as encoded words (=?UTF-8?Q?J=C3=BCrgen?= =?UTF-8?Q?_Roe?=),
// read as the full reader reads it: the run decoded into one text, which the address parser
// then takes as the name. Only names whose text the parser can take no other way are read
// here: every blank-separated word decoded, and a decoded text of printable characters that
// are not specials, single blanks inside, none at the ends. Anything else is declined.
bool readEncodedName(std::string_view name, std::u16string& out) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t end = std::min(name.find(' ', at), name.size());
        const std::string_view word = name.substr(at, end - at);
        if (word.size() < 4 || !word.starts_with("=?") || !word.ends_with("?=")) return false;
        at = end + 1;
    }
    const std::string decoded = decodedHeaderText(name);
    if (decoded.empty() || decoded.front() == ' ' || decoded.back() == ' ' || hasEncodedWord(decoded)) return false;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(decoded[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == ' ' && decoded[i + 1] == ' ') return false;
        switch (c) {
        case '"': case '\\': case '(': case ')': case '<': case '>': case ',': case ';': case ':': case '@':
        case '[': case ']':
            return false;
        default:
            break;
        }
    }
    out = utf16FromUtf8(decoded.c_str());
    // Bytes that are not UTF-8 (a charset the decoder could not convert) are the parser's.
    return out.find(u'\uFFFD') == std::u16string::npos;
}

// One mailbox: address, name <address> or "name" <address>.
bool readMailbox(std::string_view item, LONG type, std::vector<Recipient>& out) {
    Recipient recipient;
    recipient.type = type;
    if (item.back() != '>') {
        if (hasEncodedWord(item) || !isPlainAddress(item)) return false;
        recipient.address = widen(item);
        out.push_back(std::move(recipient));
        return true;
    }
    const std::size_t open = item.find('<');
    if (open == std::string_view::npos) return false;
    const std::string_view address = item.substr(open + 1, item.size() - open - 2);
    if (hasEncodedWord(address) || !isPlainAddress(address)) return false;
    std::string_view name = trimmed(item.substr(0, open));
    if (hasEncodedWord(name)) {
        // Quoted or mixed with plain words, encoded words are the full parser's.
        if (!readEncodedName(name, recipient.name)) return false;
        recipient.hasName = true;
        recipient.address = widen(address);
        out.push_back(std::move(recipient));
        return true;
    }
    if (!name.empty() && name.front() == '"') {
        if (name.size() < 2 || name.back() != '"') return false;
        name = trimmed(name.substr(1, name.size() - 2));
        if (!name.empty() && !isPlainPhrase(name)) return false;
    } else if (!name.empty() && !isPlainPhrase(name)) {
        return false;
    }
    recipient.hasName = !name.empty();
    recipient.name = widen(name);
    recipient.address = widen(address);
    out.push_back(std::move(recipient));
    return true;
}

// A comma-separated list of mailboxes; empty items are passed over.
bool readMailboxes(std::string_view raw, LONG type, std::vector<Recipient>& out) {
    if (raw.data() == nullptr) return true;
    std::string room;
    const std::string_view value = unfoldedValue(raw, room);
    // Tabs, quoted pairs, comments and groups are the full parser's; so are encoded words
    // anywhere but in a name (readMailbox).
    for (const char c : value) {
        if (c == '\t' || c == '\\' || c == '(' || c == ':' || c == ';') return false;
    }
    std::string_view rest = value;
    while (!rest.empty()) {
        // A comma inside a quoted name does not end the item.
        std::size_t end = 0;
        bool quoted = false;
        while (end < rest.size() && (quoted || rest[end] != ',')) {
            if (rest[end] == '"') quoted = !quoted;
            ++end;
        }
        if (quoted) return false;
        const std::string_view item = trimmed(rest.substr(0, end));
        if (!item.empty() && !readMailbox(item, type, out)) return false;
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
    }
    return true;
}

}  // namespace

bool readPlainHeaders(std::string_view block, MessageHeaders& headers) {
    return readPlainHeaders(scanHeaderFields(block), headers);
}

bool readPlainHeaders(const HeaderFields& fields, MessageHeaders& headers) {
    if (!fields.plain) return false;
    headers = MessageHeaders{};
    if (fields.subject.data() != nullptr) {
        std::string room;
        const std::string_view subject = unfoldedValue(fields.subject, room);
        headers.hasSubject = true;
        // Encoded words go through the decoder the full reader uses, so the two agree.
        headers.subject = hasEncodedWord(subject) ? utf16FromUtf8(decodedHeaderText(subject).c_str()) : widen(subject);
    }
    std::vector<Recipient> from;
    headers.recipients.reserve(4);
    if (!readMailboxes(fields.from, MAPI_TO, from)) return false;
    if (!from.empty()) {
        headers.hasSender = true;
        headers.sender = std::move(from.front().address);
    }
    if (!readMailboxes(fields.to, MAPI_TO, headers.recipients) || !readMailboxes(fields.cc, MAPI_CC, headers.recipients) ||
        !readMailboxes(fields.bcc, MAPI_BCC, headers.recipients))
        return false;
    headers.hasTime = deliveryTime(fields, headers.deliveryTime);
    return true;
}

}  // namespace platform::mailtext
