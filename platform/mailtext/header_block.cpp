#include "platform/mailtext/header_block.h"

#include <cstring>

#include "platform/linux/ascii_text.h"

namespace platform::mailtext {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isMboxSeparator(std::string_view line) { return line.compare(0, 5, "From ") == 0; }

// The line starting at `at` without its line break, and where the next line starts.
std::string_view lineAt(std::string_view bytes, std::size_t at, std::size_t limit, std::size_t& next) {
    const void* found = std::memchr(bytes.data() + at, '\n', limit - at);
    const std::size_t end = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : limit;
    next = found != nullptr ? end + 1 : limit;
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The field's name in lower-case comparison terms, blanks before the colon dropped.
std::string_view fieldName(std::string_view line) {
    std::string_view name = line.substr(0, line.find(':'));
    while (!name.empty() && linux_host::isBlank(name.back())) name.remove_suffix(1);
    return name;
}

// A line that is no field amid a header is a stray (a fold that lost its indent, a line a
// broken relay put in) when the header plainly goes on after it: up to a blank line, every
// line is a field, a continuation or another line without blanks, and at least one is a
// field. Where the header goes on to then, or 0 when it does not. A line of body text
// straight after the header has blanks in it, or no field after it before the blank line.
std::size_t headerResumesAfter(std::string_view bytes, std::size_t at, std::size_t limit) {
    bool anyField = false;
    while (at < limit) {
        std::size_t next = 0;
        const std::string_view line = lineAt(bytes, at, limit, next);
        if (line.empty()) return anyField ? at : 0;
        if (opensField(line)) anyField = true;
        else if (!linux_host::isBlank(line[0]) && line.find_first_of(" \t") != std::string_view::npos) return 0;
        at = next;
    }
    return 0;
}

}  // namespace

bool opensField(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] > ' ' && line[i] < 0x7F && line[i] != ':') ++i;
    if (i == 0) return false;
    while (i < line.size() && linux_host::isBlank(line[i])) ++i;
    return i < line.size() && line[i] == ':';
}

HeaderExtent headerExtent(std::string_view bytes, std::size_t limit) {
    if (limit > bytes.size()) limit = bytes.size();
    std::size_t at = bytes.substr(0, limit).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    bool first = true;
    std::size_t resumesUntil = 0;  // the header is known to go on up to here, past stray lines
    while (at < limit) {
        std::size_t next = 0;
        const std::string_view line = lineAt(bytes, at, limit, next);
        if (line.empty()) return {at, next, true};
        const bool continuation = linux_host::isBlank(line[0]) && !first;
        if (!continuation && !opensField(line) && !(first && isMboxSeparator(line))) {
            if (first) return {at, at, false};
            if (at >= resumesUntil) {
                resumesUntil = headerResumesAfter(bytes, next, limit);
                if (resumesUntil == 0) return {at, at, false};
            }
        }
        first = false;
        at = next;
    }
    return {limit, limit, false};
}

bool headerForParser(std::string_view bytes, std::string& header, std::size_t& rest) {
    const HeaderExtent extent = headerExtent(bytes, bytes.size());
    rest = extent.size;
    // Which lines of the header are later copies of a field the parser would take the last of.
    bool seenType = false, seenEncoding = false, dropping = false, anyDropped = false;
    const auto dropsLine = [&](std::string_view line) {
        if (!line.empty() && linux_host::isBlank(line[0])) return dropping;
        const std::string_view name = fieldName(line);
        bool* seen = linux_host::equalsIgnoringCase(name, "content-type")                ? &seenType
                     : linux_host::equalsIgnoringCase(name, "content-transfer-encoding") ? &seenEncoding
                                                                             : nullptr;
        dropping = seen != nullptr && *seen;
        if (seen != nullptr) *seen = true;
        return dropping;
    };
    for (std::size_t at = 0, next = 0; at < extent.fields; at = next)
        anyDropped = dropsLine(lineAt(bytes, at, extent.fields, next)) || anyDropped;
    if (extent.closed && !anyDropped) return false;
    header.clear();
    header.reserve(extent.size + 2);
    seenType = seenEncoding = dropping = false;
    for (std::size_t at = 0, next = 0; at < extent.fields; at = next)
        if (!dropsLine(lineAt(bytes, at, extent.fields, next))) header.append(bytes.substr(at, next - at));
    if (extent.closed) {
        header.append(bytes.substr(extent.fields, extent.size - extent.fields));  // the blank line
    } else {
        if (!header.empty() && header.back() != '\n') header.push_back('\n');
        header.push_back('\n');
    }
    return true;
}

std::string_view messageForParser(std::string_view bytes, std::string& copy) {
    std::size_t rest = 0;
    if (!headerForParser(bytes, copy, rest)) return bytes;
    copy.append(bytes.substr(rest));
    return copy;
}

std::size_t headerBlockSize(std::string_view bytes) { return headerExtent(bytes, kMostHeaderBytes).size; }

}  // namespace platform::mailtext
