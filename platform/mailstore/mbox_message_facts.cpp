/*
 * Goes through a message's header line by line, up to the blank line that ends it or to
 * kMboxFactsSpan, and gives a hash of its lines with the expunged and read marks. Each field's
 * first line decides whether the whole field stays out of the hash. The marks come from fields
 * that do stay out, so a changed mark leaves the fingerprint as it was.
 */
#include "platform/mailstore/mbox_message_facts.h"

#include <cstring>

#include "platform/linux/ascii_text.h"

namespace platform::mailstore {

namespace {

using linux_host::equalsIgnoringCase;
using linux_host::hexDigitValue;
using linux_host::isBlank;

// Fields that mail programs rewrite in a message they keep: Thunderbird its X-Mozilla-Status,
// X-Mozilla-Status2 and X-Mozilla-Keys, in place; mutt, alpine and Dovecot their Status,
// X-Status, X-Keywords, X-UID, X-IMAP, X-IMAPbase, Content-Length and Lines, rewriting the file.
bool isRewrittenField(std::string_view name) {
    constexpr std::string_view kMozilla = "x-mozilla-";
    if (name.size() >= kMozilla.size() && equalsIgnoringCase(name.substr(0, kMozilla.size()), kMozilla)) return true;
    for (std::string_view rewritten :
         {"status", "x-status", "x-keywords", "x-uid", "x-imap", "x-imapbase", "content-length", "lines"})
        if (equalsIgnoringCase(name, rewritten)) return true;
    return false;
}

std::string_view fieldName(std::string_view line) {
    std::string_view name = line.substr(0, line.find(':'));
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    return name;
}

std::string_view fieldValue(std::string_view line) {
    const std::size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
    return value;
}

// A 64-bit hash of the lines fed to it, eight bytes at a time.
class LineHash {
public:
    // The length is mixed in first, so lines whose padded tails look alike still start from
    // different values. A line of 20 bytes gives two whole words, then a tail of 4 bytes filled up
    // with zeros. The state carries over from line to line, so their order counts too.
    void feed(std::string_view line) {
        uint64_t h = state_ ^ (line.size() * kMultiplier);
        std::size_t i = 0;
        for (; i + 8 <= line.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, line.data() + i, 8);
            h = mix(h ^ word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, line.data() + i, line.size() - i);
        state_ = mix(h ^ tail ^ 0xFF);
    }
    uint64_t value() const { return state_; }

private:
    static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    static uint64_t mix(uint64_t h) {
        h *= kMultiplier;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93u;
        return h ^ (h >> 29);
    }
    uint64_t state_ = 0x243F6A8885A308D3u;
};

}  // namespace

MboxMessageFacts readMboxMessageFacts(std::string_view start) {
    MboxMessageFacts facts;
    LineHash hash;
    const std::string_view bytes = start.substr(0, kMboxFactsSpan);
    bool skipping = false;  // the field being read is one rewritten in place, continuation lines too
    for (std::size_t at = 0, lineNumber = 0; at < bytes.size(); ++lineNumber) {
        const std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        std::string_view line = bytes.substr(at, next - at);
        at = next;
        std::string_view text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (lineNumber > 0 && text.empty()) break;  // the blank line that ends the header
        // A line that starts with a blank continues the field above and keeps its skipping. The
        // From line, number 0, is never taken for a field, so it is always hashed.
        if (lineNumber > 0 && !isBlank(text.front())) {
            const std::string_view name = fieldName(text);
            skipping = isRewrittenField(name);
            if (equalsIgnoringCase(name, "x-mozilla-status")) {
                unsigned flags = 0;
                const std::string_view value = fieldValue(text);
                // Stops at the first character that is no hex digit, or after eight, as many as 32
                // bits hold. A value of 0009 gives 9, with both 8 and 1 set: expunged and read.
                for (std::size_t i = 0; i < value.size() && i < 8 && hexDigitValue(value[i]) >= 0; ++i)
                    flags = flags * 16 + static_cast<unsigned>(hexDigitValue(value[i]));
                facts.expunged = (flags & 0x0008) != 0;
                // Once either field has marked the message read, a later one can't undo it,
                // whereas expunged follows the last X-Mozilla-Status.
                facts.read = facts.read || (flags & 0x0001) != 0;
            } else if (equalsIgnoringCase(name, "status")) {
                facts.read = facts.read || fieldValue(text).find('R') != std::string_view::npos;
            }
        }
        if (!skipping) hash.feed(line);
    }
    facts.fingerprint = hash.value();
    return facts;
}

}  // namespace platform::mailstore
