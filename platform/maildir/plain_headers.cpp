/*
 * Reads the common, simple headers without GMime and declines all others. readPlainHeaders takes
 * the views of scanHeaderFields, and every helper answers false as soon as the text might need
 * real parsing; the caller then has to use the full parser. A false answer therefore means "not
 * read here", not "bad header". After it the output may be partly filled and must not be used.
 */
#include "platform/maildir/plain_headers.h"

#include "platform/maildir/header_dates.h"

namespace platform::maildir {

namespace {

bool isAtomChar(char c) {
    // The dot is left out on purpose: isDotAtom allows it between atoms, while an unquoted name
    // such as "J. B" is declined.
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
            // The last character is known not to be a dot, so i + 1 stays in range.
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
    // The split is at the first '@'. A second one falls into the domain part and is declined
    // there, as '@' is no atom character.
    return isDotAtom(address.substr(0, at)) && isDotAtom(address.substr(at + 1));
}

// Words of atoms separated by single spaces.
bool isPlainPhrase(std::string_view phrase) {
    if (phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ') return false;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == ' ') {
            // The phrase does not end in a space, so i + 1 stays in range.
            if (phrase[i + 1] == ' ') return false;
        } else if (!isAtomChar(phrase[i])) {
            return false;
        }
    }
    return true;
}

// Each char becomes one UTF-16 unit, which is right for ASCII only. scanHeaderFields has already
// declined blocks with bytes from 0x7F up.
std::u16string widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// One mailbox: address, name <address> or "name" <address>.
bool readMailbox(std::string_view item, LONG type, std::vector<Recipient>& out) {
    Recipient recipient;
    recipient.type = type;
    // item has to be non-empty, which the caller checks, and trimmed, so that a closing '>' is its
    // last character.
    if (item.back() != '>') {
        if (!isPlainAddress(item)) return false;
        recipient.address = widen(item);
        out.push_back(std::move(recipient));
        return true;
    }
    const std::size_t open = item.find('<');
    if (open == std::string_view::npos) return false;
    // The 2 stands for the two angle brackets: in "A B <c@d>" open is 4 and the size 9, which
    // leaves 3 characters, "c@d".
    const std::string_view address = item.substr(open + 1, item.size() - open - 2);
    if (!isPlainAddress(address)) return false;
    std::string_view name = trimmed(item.substr(0, open));
    if (!name.empty() && name.front() == '"') {
        // The size test declines a lone quote, which would otherwise serve as both the opening and
        // the closing one.
        if (name.size() < 2 || name.back() != '"') return false;
        name = trimmed(name.substr(1, name.size() - 2));
        if (!name.empty() && !isPlainPhrase(name)) return false;
    } else if (!name.empty() && !isPlainPhrase(name)) {
        return false;
    }
    // "<c@d>" and an empty quoted name both count as having no name.
    recipient.hasName = !name.empty();
    recipient.name = widen(name);
    recipient.address = widen(address);
    out.push_back(std::move(recipient));
    return true;
}

// A comma-separated list of mailboxes; empty items are passed over.
bool readMailboxes(std::string_view raw, LONG type, std::vector<Recipient>& out) {
    // A header that is absent is no failure; it just adds no one.
    if (raw.data() == nullptr) return true;
    const std::string value = unfoldedValue(raw);
    // Tabs, quoted pairs, comments, groups and encoded words are the full parser's.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // For the last character value[i + 1] is the string's closing NUL, which std::string
        // allows to be read.
        if (c == '\t' || c == '\\' || c == '(' || c == ':' || c == ';' || (c == '=' && value[i + 1] == '?')) return false;
    }
    std::string_view rest = value;
    while (!rest.empty()) {
        // A comma inside a quoted name does not end the item.
        std::size_t end = 0;
        bool quoted = false;
        while (end < rest.size() && (quoted || rest[end] != ',')) {
            // A plain toggle is enough, since values with a backslash, and so with escaped quotes,
            // were declined above.
            if (rest[end] == '"') quoted = !quoted;
            ++end;
        }
        if (quoted) return false;
        const std::string_view item = trimmed(rest.substr(0, end));
        if (!item.empty() && !readMailbox(item, type, out)) return false;
        // Doubled and trailing commas leave empty items, so "a@b,,c@d," gives two mailboxes.
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
    }
    return true;
}

}  // namespace

bool readPlainHeaders(std::string_view block, MessageHeaders& headers) {
    // The views need the block only during this call, as the results are copied out of it.
    return readPlainHeaders(scanHeaderFields(block), headers);
}

bool readPlainHeaders(const HeaderFields& fields, MessageHeaders& headers) {
    if (!fields.plain) return false;
    // Clears what an earlier message left behind. Before this line a false answer leaves headers
    // untouched.
    headers = MessageHeaders{};
    if (fields.subject.data() != nullptr) {
        const std::string subject = unfoldedValue(fields.subject);
        // "=?" may open an encoded word, which only the full parser decodes.
        if (subject.find("=?") != std::string::npos) return false;
        headers.hasSubject = true;
        headers.subject = widen(subject);
    }
    std::vector<Recipient> from;
    // Room for a few recipients up front saves the first reallocations.
    headers.recipients.reserve(4);
    if (!readMailboxes(fields.from, MAPI_TO, from)) return false;
    if (!from.empty()) {
        headers.hasSender = true;
        headers.sender = std::move(from.front().address);
    }
    // The order To, Cc, Bcc is the same as the full parser's, so the recipient list does not
    // depend on which of the two read it.
    if (!readMailboxes(fields.to, MAPI_TO, headers.recipients) || !readMailboxes(fields.cc, MAPI_CC, headers.recipients) ||
        !readMailboxes(fields.bcc, MAPI_BCC, headers.recipients))
        return false;
    // A missing or unreadable time is recorded in hasTime and does not send the message to the
    // full parser.
    headers.hasTime = deliveryTime(fields, headers.deliveryTime);
    return true;
}

}  // namespace platform::maildir
