/*
 * Reads ini-style text in two steps. readIniValues splits it into lines, tracks the open headings
 * and returns each value still quoted; the caller then picks the function that undoes its
 * program's quoting, because the dialects disagree about quotes, backslashes and comments. No
 * errors are reported: a line that does not fit is skipped, and a malformed JSON string comes back
 * as written.
 */
#include "device/home/ini_text.h"

#include "platform/linux/ascii_text.h"

namespace device {

namespace {

using platform::linux_host::isBlank;

// Returns a view into the caller's text, which must outlive it; "\r" is cut for files with CRLF
// line ends.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// "[name]", "[[name]]": the depth and the name; depth 0 when the line is no heading.
std::size_t headingDepth(std::string_view line, std::string& name) {
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == '[') ++depth;
    if (depth == 0) return 0;
    std::size_t closing = 0;
    while (closing < depth && closing < line.size() && line[line.size() - 1 - closing] == ']') ++closing;
    // Brackets must balance: "[[home]]" gives depth 2 and "home", while "[[home]" is no heading
    // and is then tried as a value line.
    if (closing != depth || line.size() < 2 * depth) return 0;
    name = std::string(trimmed(line.substr(depth, line.size() - 2 * depth)));
    return depth;
}

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes suffice because the code comes from four hex digits, 0xFFFF at most.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::vector<IniValue> readIniValues(std::string_view text) {
    std::vector<IniValue> values;
    // The headings open at the current line, outermost first. With "calendars" and "home" open,
    // "[[work]]" cuts the list to one and appends, leaving "calendars" and "work".
    std::vector<std::string> sections;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        std::string name;
        if (const std::size_t depth = headingDepth(line, name); depth > 0) {
            // A heading deeper than one below the last opens under what there is.
            sections.resize(std::min(sections.size(), depth - 1));
            sections.push_back(std::move(name));
            continue;
        }
        std::size_t split = line.find('=');
        // The earlier separator wins, and npos is the largest value, so a lone colon wins too.
        // "path: a=b" splits into "path" and "a=b".
        if (const std::size_t colon = line.find(':'); colon < split) split = colon;
        if (split == std::string_view::npos || split == 0) continue;
        values.push_back({sections, std::string(trimmed(line.substr(0, split))),
                          std::string(trimmed(line.substr(split + 1)))});
    }
    return values;
}

std::string configObjValue(std::string_view written) {
    if (written.size() >= 2 && (written.front() == '"' || written.front() == '\'')) {
        // Text after the closing quote is dropped, and a "#" within the quotes survives. Without a
        // closing quote the comment rule below applies.
        const std::size_t closing = written.find(written.front(), 1);
        if (closing != std::string_view::npos) return std::string(written.substr(1, closing - 1));
    }
    for (std::size_t at = 1; at < written.size(); ++at)
        if (written[at] == '#' && isBlank(written[at - 1])) return std::string(trimmed(written.substr(0, at)));
    return std::string(written);
}

std::string jsonTextValue(std::string_view written) {
    if (written.size() < 2 || written.front() != '"') return std::string(written);
    std::string out;
    for (std::size_t at = 1; at < written.size(); ++at) {
        const char c = written[at];
        if (c == '"') return out;
        if (c != '\\' || at + 1 >= written.size()) {
            out += c;
            continue;
        }
        const char escaped = written[++at];
        switch (escaped) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            unsigned code = 0;
            // at stands on the "u", so four more characters must exist after it.
            bool whole = at + 4 < written.size();
            for (std::size_t i = 1; whole && i <= 4; ++i) {
                const int digit = platform::linux_host::hexDigitValue(written[at + i]);
                whole = digit >= 0;
                code = code * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
            }
            if (!whole) return std::string(written);
            appendUtf8(out, code);
            // This leaves at on the last digit; the loop's own step moves past it.
            at += 4;
            break;
        }
        default: out += escaped;  // \" \\ \/
        }
    }
    return std::string(written);  // no closing quote: no JSON string
}

std::string keyFileValue(std::string_view written) {
    std::string out;
    for (std::size_t at = 0; at < written.size(); ++at) {
        // A backslash at the very end has nothing to escape and stays. Pairs are consumed
        // together, so a doubled backslash before "s" gives one backslash and an "s", not a blank.
        if (written[at] != '\\' || at + 1 >= written.size()) {
            out += written[at];
            continue;
        }
        switch (const char escaped = written[++at]) {
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: out += escaped;
        }
    }
    return out;
}

}  // namespace device
