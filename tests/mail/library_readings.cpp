/*
 * Feeds bytes to GMime, iconv and libxml2 and hands back what they make of them as plain strings,
 * numbers and optionals. Every exported function passes through ensureLibraries, directly or by
 * way of encodingStep, so callers need no setup and may call in any order. The once flag there is
 * the only state the functions share. What the C libraries allocate is copied and released before
 * a function returns, mostly through the small deleter types.
 */
#include "tests/mail/library_readings.h"

#include <gmime/gmime.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace testing_support {

namespace {

// Threads that arrive together wait in call_once until both initialisations have finished, so none
// of them meets a half-initialised library.
void ensureLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        xmlInitParser();
    });
}

std::string encodingStep(GMimeContentEncoding encoding, bool encode, std::string_view input) {
    ensureLibraries();
    GMimeEncoding state;
    if (encode) g_mime_encoding_init_encode(&state, encoding);
    else g_mime_encoding_init_decode(&state, encoding);
    // Sized beforehand because the flush below gets only a raw pointer and no capacity; the resize
    // then cuts the surplus off.
    std::string out(g_mime_encoding_outlen(&state, input.size()) + 16, '\0');
    // Flush rather than a plain step, since it also ends the coding: the single byte "a" fills no
    // three-byte base64 group, and its padded form comes out only at the end.
    const std::size_t written = g_mime_encoding_flush(&state, input.data(), input.size(), out.data());
    out.resize(written);
    return out;
}

struct GFree {
    void operator()(void* pointer) const { g_free(pointer); }
};
using GString = std::unique_ptr<char, GFree>;

// A unique_ptr skips its deleter only for null, while a failed open yields -1, so iconvConverted
// has to test for that before it wraps the handle.
struct IconvClose {
    void operator()(iconv_t converter) const { g_mime_iconv_close(converter); }
};

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Siblings are walked by the loop and children by recursion, so the stack grows with nesting only.
// Comments match neither branch: "<p>a<script>b</script>c</p>" gives "ac".
void appendText(const xmlNode* node, std::string& out) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr) out += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ELEMENT_NODE) {
            const char* name = reinterpret_cast<const char*>(node->name);
            if (std::strcmp(name, "script") != 0 && std::strcmp(name, "style") != 0) appendText(node->children, out);
        }
    }
}

}  // namespace

std::string gmimeBase64Decoded(std::string_view encoded) {
    return encodingStep(GMIME_CONTENT_ENCODING_BASE64, false, encoded);
}

std::string gmimeBase64Encoded(std::string_view bytes) { return encodingStep(GMIME_CONTENT_ENCODING_BASE64, true, bytes); }

std::string gmimeQuotedPrintableDecoded(std::string_view encoded) {
    return encodingStep(GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE, false, encoded);
}

std::string gmimeQuotedPrintableEncoded(std::string_view bytes) {
    return encodingStep(GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE, true, bytes);
}

std::optional<std::string> iconvConverted(std::string_view bytes, const std::string& from, const std::string& to,
                                          Unconvertible unconvertible) {
    ensureLibraries();
    const iconv_t opened = g_mime_iconv_open(to.c_str(), from.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose> converter(opened);
    std::optional<std::string> replacement;
    // The mark has to be written in the target charset, so its three UTF-8 bytes are converted
    // first; passing Refuse keeps this recursion one level deep. A target that cannot hold U+FFFD
    // gives nothing, even for input without a bad byte.
    if (unconvertible == Unconvertible::Mark) {
        replacement = iconvConverted("\xEF\xBF\xBD", "UTF-8", to, Unconvertible::Refuse);
        if (!replacement) return std::nullopt;
    }
    std::string out;
    // The constant part leaves room for output even when the input is empty, as the closing write
    // below still needs some.
    std::vector<char> buffer(4 * bytes.size() + 64);
    const auto write = [&](char** in, std::size_t* inLeft) {
        char* outAt = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(converter.get(), in, inLeft, &outAt, &outLeft);
        // Saved at once, because the append may allocate and so change errno.
        const int error = errno;
        out.append(buffer.data(), static_cast<std::size_t>(outAt - buffer.data()));
        return result != static_cast<std::size_t>(-1) ? 0 : error;
    };
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool skipping = false;  // the last bytes were passed over, and nothing written since
    while (inLeft > 0) {
        const std::size_t before = out.size();
        const int error = write(&in, &inLeft);
        // Output since the last skip ends a run of bad bytes. In UTF-8 with Mark, "a\xFF\xFEb"
        // gets one mark between a and b, while "a\xFF" "b\xFE" gets two.
        if (out.size() != before) skipping = false;
        // After E2BIG iconv has already moved the input position on, so the next turn resumes
        // there with the buffer free again.
        if (error == 0 || error == E2BIG) continue;
        if (unconvertible == Unconvertible::Refuse && error != EINVAL) return std::nullopt;
        if (replacement && !skipping) out += *replacement;
        skipping = true;
        // A sequence cut off by the end of the input is dropped whole, as GMime drops it.
        if (error == EINVAL) break;
        ++in;
        --inLeft;
    }
    // A null input makes iconv write what returns a stateful charset such as ISO-2022-JP to its
    // initial state; without it the text could end in the wrong shift state.
    while (write(nullptr, nullptr) == E2BIG) {
    }
    return out;
}

std::string gmimeIconvName(const std::string& charset) {
    ensureLibraries();
    return g_mime_charset_iconv_name(charset.c_str());
}

std::string gmimeHeaderText(const std::string& text) {
    ensureLibraries();
    // The decoded text is a new GLib string, hence the g_free deleter.
    const GString decoded(g_mime_utils_header_decode_text(nullptr, text.c_str()));
    return decoded != nullptr ? std::string(decoded.get()) : std::string();
}

std::optional<int64_t> gmimeDateSeconds(const std::string& text) {
    ensureLibraries();
    GDateTime* date = g_mime_utils_header_decode_date(text.c_str());
    if (date == nullptr) return std::nullopt;
    // Counted in UTC whatever zone the text names: 12:00 +0200 and 10:00 +0000 give the same
    // number.
    const int64_t seconds = g_date_time_to_unix(date);
    g_date_time_unref(date);
    return seconds;
}

std::string libxml2HtmlText(std::string_view html) {
    ensureLibraries();
    // Without XML_PARSE_HUGE the parser gives up below 256 open elements, which mail passes.
    const std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE));
    std::string text;
    // Starts at the document's first top-level node, and appendText follows its siblings. When the
    // parser returns no document, the text stays empty.
    if (document != nullptr) appendText(document->children, text);
    return text;
}

char32_t libxml2NamedReference(const std::string& name) {
    ensureLibraries();
    // Names are case-sensitive and come without "&" and ";": "Eacute" gives 201, "eacute" 233.
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    return entity != nullptr ? entity->value : 0;
}

std::string libxml2ReferenceName(char32_t code) {
    ensureLibraries();
    const htmlEntityDesc* entity = htmlEntityValueLookup(code);
    return entity != nullptr ? std::string(entity->name) : std::string();
}

}  // namespace testing_support
