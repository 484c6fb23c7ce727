#include "platform/mailtext/header_fields.h"

#include <cstring>

#include "platform/linux/ascii_text.h"
#include "platform/mailtext/header_block.h"

namespace platform::mailtext {

namespace {

// Keeps the first of a single field; a second one makes the header one for the full reader.
void keep(std::string_view value, std::string_view& slot, bool& plain) {
    if (slot.data() != nullptr) {
        plain = false;
        return;
    }
    slot = value;
}

// What the light readers take: printable ASCII lines ending in LF, closed by a blank line.
bool looksPlain(std::string_view block) {
    const std::size_t size = block.size();
    if (size < 2 || block[size - 1] != '\n' || (size > 2 && block[size - 2] != '\n') ||
        (size == 2 && block[0] != '\n'))
        return false;
    // A block at a time without a branch for each byte, which the compiler turns into
    // vector instructions: most header blocks are plain, and every byte of them is looked at.
    constexpr std::size_t kStep = 64;
    for (std::size_t at = 0; at < size; at += kStep) {
        const std::size_t end = size - at < kStep ? size : at + kStep;
        unsigned outside = 0;
        for (std::size_t i = at; i < end; ++i) {
            const auto c = static_cast<unsigned char>(block[i]);
            outside |= static_cast<unsigned>(c >= 0x7F) | (static_cast<unsigned>(c < 0x20) & (c != '\t') & (c != '\n'));
        }
        if (outside != 0) return false;
    }
    return true;
}

// Finds the fields of the header at the start of block, up to its blank line; returns where
// the line after that starts, or 0 when there is none. Any line that is no field (nor fold)
// makes the header not plain.
std::size_t scanFieldLines(std::string_view block, HeaderFields& fields) {
    const std::size_t size = block.size();
    std::size_t at = 0;
    if (block.starts_with("\xEF\xBB\xBF")) at = 3;  // a byte order mark (never plain: not ASCII)
    while (at < size) {
        std::size_t lineEnd = block.find('\n', at);
        if (lineEnd == std::string_view::npos) lineEnd = size;
        std::string_view line = block.substr(at, lineEnd - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) return lineEnd < size ? lineEnd + 1 : 0;  // the blank line
        if (!opensField(line)) {
            // An mbox "From " line on top, a stray line amid the fields (see headerExtent) and a
            // fold with no field before it are passed over, and left to the full reader.
            fields.plain = false;
            at = lineEnd + 1;
            continue;
        }
        const std::size_t colon = block.find(':', at);
        std::string_view name = block.substr(at, colon - at);
        if (linux_host::isBlank(name.back())) fields.plain = false;
        while (linux_host::isBlank(name.back())) name.remove_suffix(1);
        std::size_t valueEnd = lineEnd;
        while (valueEnd + 1 < size && linux_host::isBlank(block[valueEnd + 1])) {
            valueEnd = block.find('\n', valueEnd + 1);
            if (valueEnd == std::string_view::npos) valueEnd = size;
        }
        const std::string_view value = block.substr(colon + 1, valueEnd - colon - 1);
        at = valueEnd + 1;
        switch (name[0] | 0x20) {
        case 's':
            if (linux_host::equalsIgnoringCase(name, "subject")) keep(value, fields.subject, fields.plain);
            break;
        case 'f':
            if (linux_host::equalsIgnoringCase(name, "from")) keep(value, fields.from, fields.plain);
            break;
        case 't':
            if (linux_host::equalsIgnoringCase(name, "to")) keep(value, fields.to, fields.plain);
            break;
        case 'c':
            if (linux_host::equalsIgnoringCase(name, "cc")) keep(value, fields.cc, fields.plain);
            else if (linux_host::equalsIgnoringCase(name, "content-type")) keep(value, fields.contentType, fields.plain);
            else if (linux_host::equalsIgnoringCase(name, "content-transfer-encoding"))
                keep(value, fields.transferEncoding, fields.plain);
            break;
        case 'b':
            if (linux_host::equalsIgnoringCase(name, "bcc")) keep(value, fields.bcc, fields.plain);
            break;
        case 'd':
            if (linux_host::equalsIgnoringCase(name, "date")) keep(value, fields.date, fields.plain);
            break;
        case 'r':
            if (linux_host::equalsIgnoringCase(name, "received")) {
                if (fields.receivedCount == HeaderFields::kMaxReceived) fields.plain = false;
                else fields.received[fields.receivedCount++] = value;
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

}  // namespace

HeaderFields scanHeaderFields(std::string_view block) {
    HeaderFields fields;
    scanFieldLines(block, fields);
    fields.plain = fields.plain && looksPlain(block);
    return fields;
}

HeaderFields scanLeadingHeader(std::string_view bytes, std::size_t& headerSize) {
    // Nearly every header is field lines and their folds up to a blank line: the one scan of
    // its lines finds the fields and where it ends, which is where the tolerant reading of
    // its extent ends too. Anything else is measured by that reading first.
    HeaderFields fields;
    const std::size_t end = scanFieldLines(bytes.substr(0, kMostHeaderBytes), fields);
    if (end != 0 && fields.plain) {
        headerSize = end;
        fields.plain = looksPlain(bytes.substr(0, end));
        return fields;
    }
    headerSize = headerBlockSize(bytes);
    return scanHeaderFields(bytes.substr(0, headerSize));
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view unfoldedValue(std::string_view raw, std::string& room) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!raw.empty() && blank(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && blank(raw.back())) raw.remove_suffix(1);
    if (raw.find('\n') == std::string_view::npos && raw.find('\r') == std::string_view::npos) return raw;
    room = unfoldedValue(raw);
    return room;
}

std::string unfoldedValue(std::string_view raw) {
    const std::size_t first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    raw = raw.substr(first, raw.find_last_not_of(" \t\r\n") - first + 1);
    if (raw.find('\n') == std::string_view::npos && raw.find('\r') == std::string_view::npos) return std::string(raw);
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        // A run of blanks with a line break in it is a fold.
        std::size_t end = i;
        bool breaks = false;
        while (end < raw.size() && (linux_host::isBlank(raw[end]) || raw[end] == '\r' || raw[end] == '\n')) {
            breaks = breaks || raw[end] == '\n' || raw[end] == '\r';
            ++end;
        }
        if (end == i) {
            value.push_back(raw[i++]);
        } else if (breaks) {
            value.push_back(' ');
            i = end;
        } else {
            value.append(raw.substr(i, end - i));
            i = end;
        }
    }
    return value;
}

}  // namespace platform::mailtext
