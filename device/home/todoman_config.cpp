/*
 * Goes through the text line by line, looking for assignments to path, and decodes the string
 * literal on the right-hand side; nothing else of Python's syntax is understood. A later match
 * replaces an earlier one.
 */
#include "device/home/todoman_config.h"

#include "platform/linux/ascii_text.h"

namespace device {

namespace {

using platform::linux_host::isBlank;

void skipBlanks(std::string_view& text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
}

// A Python string literal at the start of text, with only blanks or a comment after it.
std::optional<std::string> stringLiteral(std::string_view text) {
    bool raw = false;
    if (!text.empty() && (text.front() == 'r' || text.front() == 'R')) {
        raw = true;
        text.remove_prefix(1);
    }
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) return std::nullopt;
    const char quote = text.front();
    std::string value;
    for (std::size_t at = 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == quote) {
            std::string_view rest = text.substr(at + 1);
            skipBlanks(rest);
            // A carriage return is what a line ending in \r\n leaves, since the caller cuts at \n.
            // Anything else after the quote, as in "a" + "b", makes it more than a literal.
            if (!rest.empty() && rest.front() != '#' && rest.front() != '\r') return std::nullopt;
            return value;
        }
        // The character after a backslash is taken as it stands, so an escaped quote does not
        // close the literal: 'a\'b' gives a'b.
        if (c == '\\' && !raw && at + 1 < text.size()) {
            value += text[++at];
            continue;
        }
        value += c;
    }
    return std::nullopt;  // not closed on its line
}

}  // namespace

std::optional<std::string> readTodomanPath(std::string_view text) {
    std::optional<std::string> path;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only a top-level statement: an indented one may never run.
        if (!line.starts_with("path")) continue;
        line.remove_prefix(4);
        skipBlanks(line);
        // Also turns away longer names: for paths = "x" the character left here is s.
        if (line.empty() || line.front() != '=' || line.starts_with("==")) continue;
        line.remove_prefix(1);
        skipBlanks(line);
        if (std::optional<std::string> value = stringLiteral(line)) path = std::move(value);
    }
    return path;
}

}  // namespace device
