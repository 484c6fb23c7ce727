#include "tests/mail/reader_oracles.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <regex>
#include <vector>

#include "platform/mailtext/base64_decoder.h"
#include "platform/mailtext/body_form.h"
#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/header_text.h"
#include "platform/mailtext/html_entities.h"
#include "platform/mailtext/html_text.h"
#include "platform/mailtext/quoted_printable_decoder.h"
#include "platform/mailtext/utf8_decoder.h"
#include "platform/owners.h"
#include "tests/mail/library_readings.h"
#include "tests/mail/mail_fixture.h"

namespace testing_support {

namespace {

using platform::mailtext::Base64Decoder;
using platform::mailtext::QuotedPrintableDecoder;
using platform::mailtext::Utf8Decoder;

// Bytes as C escapes, for the message of a difference.
std::string shown(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text.push_back(c);
        } else {
            text += "\\x";
            text.push_back(kHex[byte >> 4]);
            text.push_back(kHex[byte & 15]);
        }
    }
    return text;
}

std::string compared(std::string_view what, std::string_view ours, std::string_view library) {
    if (ours == library) return {};
    return std::string(what) + ": the reader reads [" + shown(ours) + "], the library [" + shown(library) + "]";
}

// Feeds `input` to a decoder in pieces of `piece` bytes (at least one), each piece given
// exactly the room the decoder's contract promises it needs, so that a write past it shows.
template <typename Feed>
void inPieces(std::string_view input, std::size_t piece, Feed feed) {
    piece = std::max<std::size_t>(piece, 1);
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::size_t size = std::min(piece, input.size() - at);
        feed(input.substr(at, size), at + size == input.size());
    }
}

std::string ourBase64(std::string_view encoded, std::size_t piece) {
    Base64Decoder decoder;
    std::string out;
    inPieces(encoded, piece, [&](std::string_view text, bool) {
        std::vector<unsigned char> room(text.size() + 2);
        const std::size_t got = decoder.feed(text.data(), text.size(), room.data());
        out.append(reinterpret_cast<const char*>(room.data()), got);
    });
    unsigned char last[2];
    out.append(reinterpret_cast<const char*>(last), decoder.finish(last));
    return out;
}

std::string ourQuotedPrintable(std::string_view encoded, std::size_t piece) {
    QuotedPrintableDecoder decoder;
    std::string out;
    inPieces(encoded, piece, [&](std::string_view text, bool last) {
        std::vector<char> room(text.size() + 2);
        out.append(room.data(), decoder.feed(text.data(), text.size(), last, room.data()));
    });
    return out;
}

// UTF-16LE bytes of UTF-16 units.
std::string littleEndian(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// UTF-16LE bytes with every run of U+FFFD made one.
std::string withReplacementRunsJoined(std::string_view utf16) {
    std::string out;
    bool inRun = false;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const bool replacement = utf16[i] == '\xFD' && utf16[i + 1] == '\xFF';
        if (!(replacement && inRun)) out.append(utf16.substr(i, 2));
        inRun = replacement;
    }
    return out;
}

std::string lower(std::string text) {
    for (char& c : text) c = g_ascii_tolower(c);
    return text;
}

bool validUtf8(std::string_view bytes) { return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr); }

// ISO-8859-1 bytes as UTF-8.
std::string latin1AsUtf8(std::string_view bytes) {
    return iconvConverted(bytes, "ISO-8859-1", "UTF-8", Unconvertible::Refuse).value_or("");
}

// ---- Encoded words ----

// An RFC 2047 encoded word: no blank and no question mark inside any of its pieces; a
// language after "*" belongs to no charset.
const std::regex& encodedWordPattern() {
    static const std::regex pattern(R"(=\?([^?* \t][^?* \t]*)(\*[^? \t]*)?\?([BbQq])\?([^? \t]*)\?=)");
    return pattern;
}

struct Word {
    std::size_t start, end;
    std::string charset;  // as written
    char encoding;        // 'B' or 'Q'
    std::string payload;
};

// The bytes GMime reads in one word on its own: GMime's base64 decoder's, or the word read
// as ISO-8859-1 (one character a byte) by GMime and its characters turned back into bytes.
std::string wordBytes(const Word& word) {
    if (word.encoding == 'B') return gmimeBase64Decoded(word.payload);
    const std::string alone = gmimeHeaderText("=?ISO-8859-1?Q?" + word.payload + "?=");
    return iconvConverted(alone, "UTF-8", "ISO-8859-1", Unconvertible::Refuse).value_or("");
}

// Whether a word decodes to a NUL, where GMime's reading (a C string) ends.
bool holdsNul(const Word& word) {
    if (word.encoding == 'B') return wordBytes(word).find('\0') != std::string::npos;
    // An "=" always opens an escape ("=" is no hex digit, so none ends with it).
    return word.payload.find("=00") != std::string::npos;
}

std::string qWord(const std::string& charset, std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string word = "=?" + charset + "?Q?";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        word.push_back('=');
        word.push_back(kHex[byte >> 4]);
        word.push_back(kHex[byte & 15]);
    }
    return word + "?=";
}

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// GMime joins adjacent words whose charsets have one iconv name.
std::string iconvName(const std::string& charset) { return lower(gmimeIconvName(charset)); }

}  // namespace

std::string base64Difference(std::string_view encoded, std::size_t piece) {
    std::string padded(encoded);
    if (encoded.find('=') == std::string_view::npos) {
        const std::size_t sextets = static_cast<std::size_t>(std::count_if(encoded.begin(), encoded.end(), [](char c) {
            return g_ascii_isalnum(c) || c == '+' || c == '/';
        }));
        if (sextets % 4 == 2) padded += "==";
        if (sextets % 4 == 3) padded += "=";
    }
    return compared("base64", ourBase64(encoded, piece), gmimeBase64Decoded(padded));
}

std::string base64RoundTripDifference(std::string_view bytes, std::size_t piece) {
    return compared("base64 written by GMime", ourBase64(gmimeBase64Encoded(bytes), piece), bytes);
}

std::string quotedPrintableDifference(std::string_view encoded, std::size_t piece) {
    return compared("quoted-printable", ourQuotedPrintable(encoded, piece), gmimeQuotedPrintableDecoded(encoded));
}

std::string quotedPrintableRoundTripDifference(std::string_view bytes, std::size_t piece) {
    const std::string encoded = gmimeQuotedPrintableEncoded(bytes);
    // Only bytes GMime's own decoder gets back from GMime's encoding say what the encoding holds.
    if (gmimeQuotedPrintableDecoded(encoded) != bytes) return {};
    return compared("quoted-printable written by GMime", ourQuotedPrintable(encoded, piece), bytes);
}

std::string utf8Difference(std::string_view bytes, std::size_t piece) {
    Utf8Decoder decoder;
    std::u16string units;
    inPieces(bytes, piece, [&](std::string_view text, bool) {
        std::vector<char16_t> room(Utf8Decoder::unitsFor(text.size()));
        const char16_t* end = decoder.feed(text.data(), text.size(), room.data());
        units.append(room.data(), static_cast<std::size_t>(end - room.data()));
    });
    char16_t last[Utf8Decoder::unitsFor(0)];
    units.append(last, static_cast<std::size_t>(decoder.finish(last) - last));
    const std::optional<std::string> library = iconvConverted(bytes, "UTF-8", "UTF-16LE", Unconvertible::Mark);
    return compared("UTF-8", withReplacementRunsJoined(littleEndian(units)),
                    withReplacementRunsJoined(library.value_or("")));
}

std::string bodyCharsetDifference(std::string_view bytes, const std::string& charset) {
    platform::mailtext::BodyForm form;
    form.charset = lower(charset);
    const std::string ours =
        streamBytes(platform::ObjectPtr<platform::IStream>(platform::mailtext::openTextPartStream(bytes, form)), 4096);
    std::optional<std::string> library;
    const std::string name = lower(charset);
    const bool readAsUtf8 = name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii";
    if (!readAsUtf8) library = iconvConverted(bytes, charset, "UTF-16LE", Unconvertible::Skip);
    if (library) return compared("text in " + charset, ours, *library);
    library = iconvConverted(bytes, "UTF-8", "UTF-16LE", Unconvertible::Mark);
    return compared("text in " + charset + " read as UTF-8", withReplacementRunsJoined(ours),
                    withReplacementRunsJoined(library.value_or("")));
}

std::string headerTextDifference(std::string_view text) {
    if (text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return {};  // no unfolded value
    const std::string value(text);
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(value.begin(), value.end(), encodedWordPattern()); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const std::size_t start = static_cast<std::size_t>(m.position(0));
        words.push_back({start, start + static_cast<std::size_t>(m.length(0)), m[1].str(),
                         static_cast<char>(g_ascii_toupper(m[3].str()[0])), m[4].str()});
    }
    // What GMime would take for an encoded word where RFC 2047 sees none: set aside.
    static const std::regex looseWord(R"(=\?[^?]*\?[BbQq]\?)");
    std::size_t next = 0;
    for (std::size_t at = value.find("=?"); at != std::string::npos; at = value.find("=?", at + 1)) {
        while (next < words.size() && words[next].end <= at) ++next;
        if (next < words.size() && words[next].start <= at) continue;  // inside or at a word
        std::smatch m;
        const std::string rest = value.substr(at);
        if (std::regex_search(rest, m, looseWord, std::regex_constants::match_continuous) &&
            rest.find("?=", static_cast<std::size_t>(m.length(0))) != std::string::npos)
            return {};
    }
    // A word that begins inside what GMime took for the charset of a word that is none
    // ("=?a=?utf-8?q?x?="): GMime passes over that stretch as text; set aside.
    for (const Word& word : words) {
        const std::size_t question = value.rfind('?', word.start);
        const std::size_t opening = value.rfind("=?", word.start == 0 ? 0 : word.start - 1);
        if (word.start > 0 && opening != std::string::npos && (question == std::string::npos || question <= opening + 1))
            return {};
    }
    // A Q word ending in a cut escape, which GMime carries into the next word: set aside.
    for (const Word& word : words) {
        const std::size_t size = word.payload.size();
        if (word.encoding == 'Q' && ((size >= 1 && word.payload[size - 1] == '=') || (size >= 2 && word.payload[size - 2] == '=')))
            return {};
    }
    // A NUL in a word's bytes ends GMime's text there (a C string); it is dropped here and the
    // text after it kept: set aside.
    for (const Word& word : words)
        if (holdsNul(word)) return {};
    // GMime's input: every word as Q escapes of its own bytes, and the bytes of a run of words in
    // one charset, where they are no text in it, in the charset they are read in here.
    std::string forGMime;
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i < words.size();) {
        const std::string literal = value.substr(literalStart, words[i].start - literalStart);
        forGMime += validUtf8(literal) ? literal : latin1AsUtf8(literal);
        // The run of words in GMime's same charset, apart only by blanks.
        std::size_t end = i + 1;
        std::string bytes = wordBytes(words[i]);
        std::vector<std::string> each{bytes};
        while (end < words.size() && onlyBlanks(std::string_view(value).substr(words[end - 1].end, words[end].start - words[end - 1].end)) &&
               iconvName(words[end].charset) == iconvName(words[i].charset)) {
            each.push_back(wordBytes(words[end]));
            bytes += each.back();
            ++end;
        }
        std::string charset = words[i].charset;
        const std::string name = lower(charset);
        const bool readAsUtf8 = name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii";
        if (readAsUtf8 || !iconvConverted(bytes, charset, "UTF-8", Unconvertible::Refuse))
            charset = validUtf8(bytes) ? "UTF-8" : "ISO-8859-1";
        for (std::size_t k = i; k < end; ++k) {
            if (k > i) forGMime += value.substr(words[k - 1].end, words[k].start - words[k - 1].end);
            forGMime += qWord(charset, each[k - i]);
        }
        literalStart = words[end - 1].end;
        i = end;
    }
    const std::string literal = value.substr(literalStart);
    forGMime += validUtf8(literal) ? literal : latin1AsUtf8(literal);
    return compared("header text", platform::mailtext::decodedHeaderText(text), gmimeHeaderText(forGMime));
}

namespace {

// ---- Dates ----

// The date with the forms the reader reads on purpose written as GMime reads them: where the
// whole text is a date of the common form "[Day[,] ]D Mon YYYY H:MM[:SS][ AM|PM][ ]ZONE
// [(comment)]" with a day, a time and a zone in their ranges and a year from 1969 on (GMime reads "0006" as 2006),
// that date written "D Mon YYYY HH:MM:SS ZONE
// [(comment)]" with a 24-hour time and ZONE as +HHMM or a name; any other text as it is.
std::string dateForGMime(const std::string& text) {
    static const std::regex common(
        R"(^[ \t]*(?:(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun),? )?(\d{1,2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
        R"((\d{4}) (\d{1,2}):(\d{2})(?::(\d{2}))?(?: ([AaPp][Mm])(?![A-Za-z]))?(?: ?([+-])(\d{2}):?(\d{2})| ?([+-])(\d)(\d{2})| ([A-Za-z]+))?)"
        R"((?:( \([^()]*\))| ?)$)");
    std::smatch m;
    if (!std::regex_match(text, m, common)) return text;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto month = static_cast<GDateMonth>(std::find(std::begin(kMonths), std::end(kMonths), m[2].str()) - kMonths + 1);
    const int day = std::stoi(m[1].str());
    if (day < 1 || day > g_date_get_days_in_month(month, static_cast<GDateYear>(std::stoi(m[3].str())))) return text;
    int hour = std::stoi(m[4].str());
    const auto above = [&m](int group, int most) { return m[group].matched && std::stoi(m[group].str()) > most; };
    if (std::stoi(m[3].str()) < 1969 || hour > 23 || above(5, 59) || above(6, 59) || above(9, 23) || above(10, 59) ||
        above(13, 59))
        return text;
    if (m[7].matched) {
        if (hour < 1 || hour > 12) return text;
        hour = hour % 12 + (g_ascii_toupper(m[7].str()[0]) == 'P' ? 12 : 0);
    }
    std::string date = m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + (hour < 10 ? "0" : "") +
                       std::to_string(hour) + ":" + m[5].str() + ":" + (m[6].matched ? m[6].str() : "00");
    if (m[8].matched) date += " " + m[8].str() + m[9].str() + m[10].str();
    if (m[11].matched) date += " " + m[11].str() + "0" + m[12].str() + m[13].str();
    if (m[14].matched) date += " " + m[14].str();
    return date + m[15].str();  // GMime takes a zone from a comment where no other is given
}

std::string ticksText(std::optional<uint64_t> ticks) { return ticks ? std::to_string(*ticks) : "no date"; }

// ---- HTML ----

// Text libxml2 reads as UTF-8 text: valid UTF-8 without control characters (nor U+FFFE, U+FFFF).
bool isPlainUtf8Text(std::string_view html) {
    if (!validUtf8(html)) return false;
    for (const char* at = html.data(); at < html.data() + html.size(); at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && g_ascii_strncasecmp(text.data() + at, prefix.data(), prefix.size()) == 0;
}

bool isXmlCharacter(uint64_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the table of HTML5's names has the name for another character than `html4` (0:
// a name HTML 4 did not have).
bool inHtml5Table(std::string_view name, char32_t html4) {
    for (const auto& entity : platform::mailtext::kHtmlEntities)
        if (entity.name == name) return entity.first != html4 || entity.second != 0;
    return false;
}

constexpr bool isTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isLibxml2Name(std::string_view name) {
    // libxml2 reads no more than 100 characters of a name.
    if (name.empty() || name.size() >= 100 || !(g_ascii_isalpha(name[0]) || name[0] == '_' || name[0] == ':' || name[0] == '.')) return false;
    for (char c : name)
        if (!g_ascii_isalnum(c) && std::string_view("_:.-").find(c) == std::string_view::npos) return false;
    return true;
}

// The name of the start tag at `at` ("<" then a letter), as the HTML standard reads it: up to a
// blank, "/" or ">".
std::string_view startTagName(std::string_view html, std::size_t at) {
    std::size_t end = at + 1;
    while (end < html.size() && !isTagSpace(html[end]) && html[end] != '/' && html[end] != '>') ++end;
    return html.substr(at + 1, end - at - 1);
}

// Whether the start tag at `at`, read as the HTML standard reads it, has a quote in it and a
// name (its own or an attribute's) libxml2 cannot read (one that does not start with a
// letter, "_", ":" or "." or holds other than those and digits and "-"): libxml2 ends such a
// name early and passes over the rest up to the next blank or ">", where the quotes of the
// HTML standard's reading may not be quotes to it.
bool hasQuoteAndUnreadableName(std::string_view html, std::size_t at) {
    const std::string_view tagName = startTagName(html, at);
    std::size_t i = at + 1 + tagName.size();
    bool unreadable = !isLibxml2Name(tagName);
    bool quote = tagName.find_first_of("\"'") != std::string_view::npos;  // "<a="x>": in the name itself
    while (i < html.size() && html[i] != '>') {
        // A "/" that does not end the tag is no attribute's end to libxml2.
        if (html[i] == '/' && i + 1 < html.size() && html[i + 1] != '>') unreadable = true;
        if (isTagSpace(html[i]) || html[i] == '/') {
            ++i;
            continue;
        }
        const std::size_t name = i++;  // the first character is the name's, even "="
        while (i < html.size() && !isTagSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=') ++i;
        const std::string_view attribute = html.substr(name, i - name);
        unreadable = unreadable || !isLibxml2Name(attribute);
        quote = quote || attribute.find_first_of("\"'") != std::string_view::npos;
        while (i < html.size() && isTagSpace(html[i])) ++i;
        if (i >= html.size() || html[i] != '=') continue;
        ++i;
        while (i < html.size() && isTagSpace(html[i])) ++i;
        if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
            quote = true;
            const std::size_t close = html.find(html[i], i + 1);
            i = close == std::string_view::npos ? html.size() : close + 1;
        } else {
            const std::size_t value = i;
            while (i < html.size() && !isTagSpace(html[i]) && html[i] != '>') ++i;
            quote = quote || html.substr(value, i - value).find_first_of("\"'") != std::string_view::npos;
        }
    }
    // A "<" in a tag is part of a name to the HTML standard; libxml2 reads it otherwise; and it
    // may not open a script or style whose attributes it cannot read.
    const bool raw = startsWithIgnoringCase(html, at, "<script") || startsWithIgnoringCase(html, at, "<style");
    return ((quote || raw) && unreadable) || html.substr(at + 1, i - at - 1).find('<') != std::string_view::npos;
}

// Which named difference, if any, the document holds.
const char* namedHtmlDifference(std::string_view html) {
    if (!isPlainUtf8Text(html)) return "not UTF-8 text";
    // Inside a script or style, "</" and another name is text; libxml2 takes it for an end tag
    // at times, which then swallows the script's own.
    std::string lower(html);
    for (char& c : lower) c = g_ascii_tolower(c);
    for (std::string_view raw : {"script", "style"}) {
        for (std::size_t open = lower.find("<" + std::string(raw)); open != std::string::npos;
             open = lower.find("<" + std::string(raw), open + 1)) {
            const std::size_t close = lower.find("</" + std::string(raw), open);
            const std::string_view content = std::string_view(lower).substr(open, close - open);
            for (std::size_t end = content.find("</"); end != std::string_view::npos; end = content.find("</", end + 1))
                if (end + 2 < content.size() && g_ascii_isalpha(content[end + 2])) return "an end tag inside a script";
        }
    }
    bool closed = false;  // after </body> or </html>
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        closed = closed || startsWithIgnoringCase(html, at, "</body") || startsWithIgnoringCase(html, at, "</html");
        if (closed && !(at + 1 < html.size() && (g_ascii_isalpha(html[at + 1]) || html[at + 1] == '/' ||
                                                 html[at + 1] == '!' || html[at + 1] == '?')))
            return "a \"<\" that opens no tag after </body> or </html>";
        if (startsWithIgnoringCase(html, at, "<!") && !startsWithIgnoringCase(html, at, "<!--") &&
            !startsWithIgnoringCase(html, at, "<!doctype"))
            return "a bogus comment";
        if (startsWithIgnoringCase(html, at, "</") && !(at + 2 < html.size() && g_ascii_isalpha(html[at + 2])))
            return "</ without a letter";
        if (startsWithIgnoringCase(html, at, "</") &&
            html.substr(at, html.find('>', at) - at).find_first_of("\"'") != std::string_view::npos)
            return "a quote in an end tag";
        if (startsWithIgnoringCase(html, at, "<!doctype")) return "a DOCTYPE";
        if (at + 1 < html.size() && g_ascii_isalpha(html[at + 1])) {
            // "<s:style>": libxml2 takes what follows the prefix for the name.
            const std::string_view name = startTagName(html, at);
            const std::size_t colon = name.rfind(':');
            if (colon != std::string_view::npos &&
                (startsWithIgnoringCase(name, colon + 1, "script") || startsWithIgnoringCase(name, colon + 1, "style")))
                return "a script or style name after a prefix";
        }
        if (at + 1 < html.size() && g_ascii_isalpha(html[at + 1]) && hasQuoteAndUnreadableName(html, at))
            return "a quote in a tag with a name libxml2 cannot read, or a \"<\" in a tag";
        if (startsWithIgnoringCase(html, at, "<?") &&
            (html.find('>', at) == std::string_view::npos ||
             !(at + 2 < html.size() && (g_ascii_isalpha(html[at + 2]) || html[at + 2] == '_' || html[at + 2] == ':'))))
            return "<? that opens no processing instruction";
        if (startsWithIgnoringCase(html, at, "<style") && html.find('>', at) != std::string_view::npos &&
            startsWithIgnoringCase(html, html.find('>', at) + 1, "<"))
            return "a tag straight after a style's";
        for (std::string_view raw : {"<script", "<style", "</script", "</style"}) {
            if (!startsWithIgnoringCase(html, at, raw)) continue;
            const std::size_t close = html.find('>', at);
            if (raw[1] != '/' && close != std::string_view::npos && html[close - 1] == '/')
                return "a self-closing script or style";
            const std::size_t after = at + raw.size();
            if (raw[1] == '/' && (after == html.size() || !(isTagSpace(html[after]) || html[after] == '>')))
                return "an end tag that begins with a script's or style's name";
            if (after < html.size() && !g_ascii_isalnum(html[after]) &&
                std::string_view(":-_. \t\n\r\f/>").find(html[after]) == std::string_view::npos)
                return "a script or style name that goes on with other characters";
        }
    }
    for (std::size_t at = html.find('&'); at != std::string_view::npos; at = html.find('&', at + 1)) {
        std::size_t end = at + 1;
        if (end < html.size() && html[end] == '#') {
            const bool hex = end + 1 < html.size() && (html[end + 1] == 'x' || html[end + 1] == 'X');
            end += hex ? 2 : 1;
            uint64_t value = 0;
            const std::size_t digits = end;
            while (end < html.size() && (hex ? g_ascii_isxdigit(html[end]) : g_ascii_isdigit(html[end]))) {
                value = std::min<uint64_t>(value * (hex ? 16 : 10) + static_cast<uint64_t>(g_ascii_xdigit_value(html[end])),
                                           0x110000);
                ++end;
            }
            if (end == digits) return "&# without digits";
            if (!isXmlCharacter(value) || (value >= 0x80 && value <= 0x9F)) return "a reference to no character";
        } else {
            while (end < html.size() && g_ascii_isalnum(html[end])) ++end;
            const std::string name(html.substr(at + 1, end - at - 1));
            if (end < html.size() && html[end] == ';' && inHtml5Table(name, libxml2NamedReference(name)))
                return "a name HTML5 added, or gave another character";
        }
    }
    return nullptr;
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    return out;
}

}  // namespace

std::string dateDifference(const std::string& text) {
    if (text.find('\0') != std::string::npos) return {};
    platform::FILETIME utc{};
    const std::optional<uint64_t> ours =
        platform::mailtext::headerDateTime(text.c_str(), utc) ? std::optional<uint64_t>(utc.ticks) : std::nullopt;
    const std::string forGMime = dateForGMime(text);
    std::optional<int64_t> seconds = gmimeDateSeconds(forGMime);
    if (seconds == 0 && text.find("1970") == std::string::npos) seconds.reset();
    constexpr int64_t kSecondsFrom1601 = 11644473600;
    std::optional<uint64_t> library;
    if (seconds && *seconds >= -kSecondsFrom1601)
        library = static_cast<uint64_t>(*seconds + kSecondsFrom1601) * 10000000u;
    if (ours == library) return {};
    return "date [" + shown(text) + "] (to GMime as [" + shown(forGMime) + "]): the reader reads " + ticksText(ours) +
           ", the library " + ticksText(library);
}

std::string htmlTextDifference(std::string_view html, std::size_t piece) {
    if (namedHtmlDifference(html) != nullptr) return {};
    platform::mailtext::HtmlText reader;
    std::string ours;
    inPieces(html, piece, [&](std::string_view text, bool) { reader.feed(text.data(), text.size(), ours); });
    reader.finish(ours);
    // libxml2 drops a "<" that opens no tag at the very start of a document: it is given the
    // document as the content of a body that is already open.
    return compared("HTML text, blanks left out", withoutBlanks(ours),
                    withoutBlanks(libxml2HtmlText("<body>" + std::string(html))));
}

}  // namespace testing_support
