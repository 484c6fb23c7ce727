/*
 * Reads the text line by line, keeping one bit of state: whether the current section is a Maildir
 * store. A store's opening line adds an entry, and the lines after it fill the last entry until a
 * blank line or another section's keyword. Settings outside such a section are passed over.
 */
#include "device/home/mbsync_config.h"

#include "platform/linux/ascii_text.h"

namespace device {

namespace {

using platform::linux_host::equalsIgnoringCase;
using platform::linux_host::isBlank;

// The keywords that open a section of their own.
bool opensSection(std::string_view keyword) {
    for (const char* section : {"MaildirStore", "IMAPStore", "IMAPAccount", "Channel", "Group"})
        if (equalsIgnoringCase(keyword, section)) return true;
    // Any other word counts as a setting, so a section keyword not listed here would leave the
    // current store open.
    return false;
}

// Cuts the word off the front of the caller's line, leaving the rest for argument(). An empty
// result means that only blanks were left.
std::string_view nextWord(std::string_view& line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

// A value as mbsync reads it: a quoted text (its backslashes escaping the next character),
// else the next word.
std::string argument(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != '"') return std::string(nextWord(line));
    std::string value;
    for (std::size_t at = 1; at < line.size(); ++at) {
        if (line[at] == '"') break;
        // The character after a backslash is taken as it is: "a\"b" gives a"b. A backslash at the
        // very end of the line stands for itself, and a quote left open runs to the line's end.
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        value += line[at];
    }
    return value;
}

}  // namespace

std::vector<MbsyncMaildirStore> readMbsyncConfig(std::string_view text) {
    std::vector<MbsyncMaildirStore> stores;
    bool inStore = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the whole text is then consumed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = line;
        const std::string_view keyword = nextWord(rest);
        if (keyword.empty()) {
            inStore = false;  // an empty line ends the section
            continue;
        }
        // Comes after the empty-line test and leaves inStore alone: a comment within a section
        // does not end it.
        if (keyword.front() == '#') continue;
        if (opensSection(keyword)) {
            inStore = equalsIgnoringCase(keyword, "MaildirStore");
            // Path and Inbox start as none, not as empty text, so the caller can tell a missing
            // line from an empty value.
            if (inStore) stores.push_back({argument(rest), std::nullopt, std::nullopt, {}});
            continue;
        }
        if (!inStore) continue;
        // There is a last store here, as inStore becomes true only together with a push_back.
        MbsyncMaildirStore& store = stores.back();
        if (equalsIgnoringCase(keyword, "Path")) store.path = argument(rest);
        else if (equalsIgnoringCase(keyword, "Inbox")) store.inbox = argument(rest);
        else if (equalsIgnoringCase(keyword, "SubFolders")) store.subFolders = argument(rest);
    }
    return stores;
}

}  // namespace device
