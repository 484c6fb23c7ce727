#include "platform/mailtext/header_text.h"

#include <gmime/gmime.h>

#include <cstddef>

#include "platform/linux/ascii_text.h"
#include "platform/mailtext/base64_decoder.h"
#include "platform/mailtext/glib_owners.h"
#include "platform/mailtext/gmime_setup.h"
#include "platform/mailtext/header_fields.h"

namespace platform::mailtext {

namespace {

struct EncodedWord {
    std::size_t end = 0;        // just past its "?="
    std::string_view charset;   // without a language suffix ("*en")
    char encoding = 0;          // 'b' or 'q'
    std::string_view payload;
};

// "=?charset?B|Q?payload?=" at `at`. Blanks and question marks end every piece, so an
// encoded word never swallows the text after it, and trying one at every "=?" of a long
// header stays linear: no try reads past the next question mark but one.
bool readEncodedWord(std::string_view text, std::size_t at, EncodedWord& word) {
    if (text.compare(at, 2, "=?") != 0) return false;
    std::size_t charsetEnd = at + 2;
    while (charsetEnd < text.size() && text[charsetEnd] != '?' && !linux_host::isBlank(text[charsetEnd])) ++charsetEnd;
    if (charsetEnd == at + 2 || charsetEnd + 2 >= text.size() || text[charsetEnd] != '?' || text[charsetEnd + 2] != '?')
        return false;
    const char encoding = static_cast<char>(g_ascii_tolower(text[charsetEnd + 1]));
    if (encoding != 'b' && encoding != 'q') return false;
    const std::size_t payloadStart = charsetEnd + 3;
    std::size_t payloadEnd = payloadStart;
    while (payloadEnd < text.size() && text[payloadEnd] != '?' && !linux_host::isBlank(text[payloadEnd])) ++payloadEnd;
    if (text.compare(payloadEnd, 2, "?=") != 0) return false;
    std::string_view charset = text.substr(at + 2, charsetEnd - at - 2);
    charset = charset.substr(0, charset.find('*'));
    if (charset.empty()) return false;
    word = EncodedWord{payloadEnd + 2, charset, encoding, text.substr(payloadStart, payloadEnd - payloadStart)};
    return true;
}

void appendDecodedPayload(const EncodedWord& word, std::string& bytes) {
    if (word.encoding == 'b') {
        // Each word is decoded on its own: the padding of one word must not end the next.
        const std::size_t start = bytes.size();
        bytes.resize(start + word.payload.size());
        Base64Decoder decoder;
        const std::size_t got = decoder.feed(word.payload.data(), word.payload.size(),
                                             reinterpret_cast<unsigned char*>(bytes.data() + start));
        bytes.resize(start + got);
        return;
    }
    const std::string_view q = word.payload;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i] == '_') {
            bytes.push_back(' ');
        } else if (q[i] == '=' && i + 2 < q.size() && linux_host::hexDigitValue(q[i + 1]) >= 0 && linux_host::hexDigitValue(q[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(linux_host::hexDigitValue(q[i + 1]) * 16 + linux_host::hexDigitValue(q[i + 2])));
            i += 2;
        } else {
            bytes.push_back(q[i]);
        }
    }
}

// Raw bytes whose charset is unknown or unusable: UTF-8 when they are valid UTF-8, else
// ISO-8859-1 (every byte a character), so no byte is lost.
void appendUntyped(std::string_view bytes, std::string& out) {
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) {
        out.append(bytes);
        return;
    }
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
}

void appendConverted(std::string_view bytes, std::string_view charset, std::string& out) {
    if (bytes.empty()) return;
    for (std::string_view same : {"utf-8", "utf8", "us-ascii", "ascii"}) {
        if (linux_host::equalsIgnoringCase(charset, same)) {
            appendUntyped(bytes, out);
            return;
        }
    }
    ensureGMime();
    const std::string name(charset);
    const IconvConversion converter("UTF-8", name.c_str());
    const GCharPtr converted(converter.valid() ? g_mime_iconv_strndup(converter.get(), bytes.data(), bytes.size())
                                               : nullptr);
    if (converted == nullptr) {
        appendUntyped(bytes, out);
        return;
    }
    out.append(converted.get());
}

// Walks a text as literal pieces and runs of encoded words (words apart only by blanks).
template <typename Literal, typename Run>
void forEachPiece(std::string_view text, Literal literal, Run run) {
    std::size_t literalStart = 0;
    std::size_t search = 0;
    while (search < text.size()) {
        const std::size_t at = text.find("=?", search);
        if (at == std::string_view::npos) break;
        EncodedWord word;
        if (!readEncodedWord(text, at, word)) {
            search = at + 1;
            continue;
        }
        std::size_t runEnd = word.end;
        for (;;) {
            std::size_t next = runEnd;
            while (next < text.size() && linux_host::isBlank(text[next])) ++next;
            EncodedWord following;
            if (!readEncodedWord(text, next, following)) break;
            runEnd = following.end;
        }
        if (at > literalStart) literal(text.substr(literalStart, at - literalStart));
        run(text.substr(at, runEnd - at), runEnd);
        literalStart = search = runEnd;
    }
    if (literalStart < text.size()) literal(text.substr(literalStart));
}

std::string decodedRun(std::string_view run) {
    std::string out;
    std::string bytes;
    std::string_view charset;
    std::size_t at = 0;
    while (at < run.size()) {
        while (at < run.size() && linux_host::isBlank(run[at])) ++at;
        EncodedWord word;
        if (at >= run.size() || !readEncodedWord(run, at, word)) break;
        // Bytes of one charset are converted together: a multibyte character may straddle words.
        if (!linux_host::equalsIgnoringCase(word.charset, charset)) {
            appendConverted(bytes, charset, out);
            bytes.clear();
            charset = word.charset;
        }
        appendDecodedPayload(word, bytes);
        at = word.end;
    }
    appendConverted(bytes, charset, out);
    // A NUL ("=00") would end the text where it is taken as a C string, and the rest with it.
    std::erase(out, '\0');
    return out;
}

// A list item with no quotes, brackets, comments or groups: words and then a bare address.
bool isBareMailboxWithWords(std::string_view item) {
    for (char c : item)
        if (c == '<' || c == '>' || c == '"' || c == '(' || c == ')' || c == ':' || c == ';' || c == '\\') return false;
    const std::size_t lastBlank = item.find_last_of(" \t");
    if (lastBlank == std::string_view::npos) return false;
    const std::string_view words = item.substr(0, lastBlank);
    const std::string_view address = item.substr(lastBlank + 1);
    return address.find('@') != std::string_view::npos && words.find('@') == std::string_view::npos;
}

// Splits at the commas outside quotes, angle brackets and comments; false when the list
// has groups, whose commas are not the list's own.
template <typename Item>
bool forEachListItem(std::string_view list, Item item) {
    bool quoted = false;
    int angles = 0, comments = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(') ++comments;
        else if (c == ')' && comments > 0) --comments;
        else if (comments > 0) continue;
        else if (c == '<') ++angles;
        else if (c == '>' && angles > 0) --angles;
        else if ((c == ':' || c == ';') && angles == 0) return false;
        else if (c == ',' && angles == 0) {
            item(list.substr(start, i - start), false);
            start = i + 1;
        }
    }
    item(list.substr(start), true);
    return true;
}

}  // namespace

std::string decodedHeaderText(std::string_view unfolded) {
    std::string out;
    out.reserve(unfolded.size());
    forEachPiece(
        unfolded, [&](std::string_view literal) { appendUntyped(literal, out); },
        [&](std::string_view run, std::size_t) { out += decodedRun(run); });
    return out;
}

std::string addressListForParser(std::string_view unfolded) {
    std::string words;
    words.reserve(unfolded.size() + 16);
    forEachPiece(
        unfolded, [&](std::string_view literal) { words.append(literal); },
        [&](std::string_view run, std::size_t end) {
            // Part of an address (=?x?q?y?=@example.org) is not a name: left as written.
            if (end < unfolded.size() && unfolded[end] == '@') {
                words.append(run);
                return;
            }
            const std::string text = decodedRun(run);
            const GCharPtr encoded(g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size()));
            words.append("=?UTF-8?B?").append(encoded.get()).append("?=");
        });
    std::string list;
    list.reserve(words.size() + 8);
    const bool flat = forEachListItem(words, [&](std::string_view item, bool last) {
        const std::string_view mailbox = trimmed(item);
        if (isBareMailboxWithWords(mailbox)) {
            const std::size_t lastBlank = mailbox.find_last_of(" \t");
            list.append(mailbox.substr(0, lastBlank)).append(" <").append(mailbox.substr(lastBlank + 1)).append(">");
        } else {
            list.append(item);
        }
        if (!last) list.push_back(',');
    });
    return flat ? list : words;
}

}  // namespace platform::mailtext
