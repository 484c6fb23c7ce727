/*
 * Splits a raw header block into views of its subject, address, date, content and Received fields,
 * copying nothing. scanHeaderFields walks the block field by field and gives up with plain set to
 * false at the first thing it does not handle, so the views count only while plain is true. They
 * point into the caller's block, which has to outlive them. Values come out raw, with outer blanks
 * and fold breaks still in them; trimmed and unfoldedValue take those away later.
 */
#include "platform/maildir/header_fields.h"

#include <cstring>

namespace platform::maildir {

namespace {

// Only a is folded, so lower has to be in lower case already. The folding covers ASCII letters
// alone, whatever the locale.
bool equalsIgnoringCase(std::string_view a, const char* lower) {
    const std::size_t size = std::strlen(lower);
    if (a.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Stores a single field; a second one makes the header one for the full parser.
void keep(std::string_view value, std::string_view& slot, bool& plain) {
    // A null data pointer means the field was not seen yet. An empty value still points into the
    // block, so it counts as a first one.
    if (slot.data() != nullptr) plain = false;
    slot = value;
}

}  // namespace

HeaderFields scanHeaderFields(std::string_view block) {
    HeaderFields fields;
    const std::size_t size = block.size();
    // The block has to end with the last field's LF and the blank line's LF. The loop below relies
    // on this: its searches for a line end cannot fail.
    if (size < 2 || block[size - 1] != '\n' || (size > 2 && block[size - 2] != '\n') ||
        (size == 2 && block[0] != '\n')) {
        fields.plain = false;
        return fields;
    }
    for (unsigned char c : block) {
        // CR is refused as well, so a block with CRLF line ends is never plain.
        if ((c < 0x20 && c != '\t' && c != '\n') || c >= 0x7F) {
            fields.plain = false;
            return fields;
        }
    }
    std::size_t at = 0;
    const std::size_t end = size - 1;  // the blank line's LF
    while (at < end) {
        if (isBlank(block[at])) {  // a fold with no field before it
            fields.plain = false;
            return fields;
        }
        const std::size_t colon = block.find(':', at);
        const std::size_t lineEnd = block.find('\n', at);
        // A colon past lineEnd belongs to a later line, so this line names no field; a blank line
        // inside the block is refused the same way. Refusing an empty name also keeps name[0]
        // below within range.
        if (colon == std::string_view::npos || colon > lineEnd || colon == at) {
            fields.plain = false;
            return fields;
        }
        const std::string_view name = block.substr(at, colon - at);
        for (char c : name) {
            if (c == ' ' || c == '\t') {
                fields.plain = false;
                return fields;
            }
        }
        // Takes in each following line that starts with a blank. For "Subject: a\n b\n\n" valueEnd
        // moves from 10 to 13 and the value is " a\n b", with the inner LF kept.
        std::size_t valueEnd = lineEnd;
        while (valueEnd + 1 < end && isBlank(block[valueEnd + 1])) valueEnd = block.find('\n', valueEnd + 1);
        const std::string_view value = block.substr(colon + 1, valueEnd - colon - 1);
        at = valueEnd + 1;
        // Setting bit 0x20 lowers an ASCII letter, so the first letter picks the candidates and
        // the full comparison decides. Fields with other names are passed over.
        switch (name[0] | 0x20) {
        case 's':
            if (equalsIgnoringCase(name, "subject")) keep(value, fields.subject, fields.plain);
            break;
        case 'f':
            if (equalsIgnoringCase(name, "from")) keep(value, fields.from, fields.plain);
            break;
        case 't':
            if (equalsIgnoringCase(name, "to")) keep(value, fields.to, fields.plain);
            break;
        case 'c':
            if (equalsIgnoringCase(name, "cc")) keep(value, fields.cc, fields.plain);
            else if (equalsIgnoringCase(name, "content-type")) keep(value, fields.contentType, fields.plain);
            else if (equalsIgnoringCase(name, "content-transfer-encoding"))
                keep(value, fields.transferEncoding, fields.plain);
            break;
        case 'b':
            if (equalsIgnoringCase(name, "bcc")) keep(value, fields.bcc, fields.plain);
            break;
        case 'd':
            if (equalsIgnoringCase(name, "date")) keep(value, fields.date, fields.plain);
            break;
        case 'r':
            if (equalsIgnoringCase(name, "received")) {
                // More Received lines than the array holds make the block not plain, so none is
                // dropped unnoticed. The kept ones stay in block order.
                if (fields.receivedCount == HeaderFields::kMaxReceived) fields.plain = false;
                else fields.received[fields.receivedCount++] = value;
            }
            break;
        default:
            break;
        }
        if (!fields.plain) return fields;
    }
    return fields;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // This empty view has a null data pointer, just like a field that was never seen, so presence
    // has to be tested before trimming.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string unfoldedValue(std::string_view raw) {
    // Trimming the line breaks of folds with the blanks is the same as trimming after them.
    const std::size_t first = raw.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    raw = raw.substr(first, raw.find_last_not_of(" \t\n") - first + 1);
    if (raw.find('\n') == std::string_view::npos) return std::string(raw);
    std::string value;
    value.reserve(raw.size());
    // Only the LF goes. The blanks that began the continued line stay and part the words: "a\n b"
    // becomes "a b".
    for (char c : raw)
        if (c != '\n') value.push_back(c);
    return value;
}

}  // namespace platform::maildir
