/*
 * Parses a message with GMime, picks one text part and hands its text out as UTF-16LE bytes on
 * demand. Bytes flow from the file through GMime's filters (transfer encoding, then charset),
 * through HtmlText for an HTML part, and through Utf8Decoder into units_, from which Read copies.
 * Read calls refill when units_ is used up, so one piece of the body is held decoded at a time.
 * The stream owns the message and the filtered content until its last Release.
 */
#include "platform/maildir/body_stream.h"

#include <gmime/gmime.h>

#include <cstring>
#include <string>

#include "platform/maildir/gmime_setup.h"
#include "platform/maildir/html_text.h"
#include "platform/maildir/utf8_decoder.h"

namespace platform::maildir {

namespace {

// Deeper nesting than this is not a real message; its parts are not looked into.
constexpr int kMaxDepth = 32;

// Depth-first, in the order of the message: the first part of type text/subtype wins, also one
// inside an attached message. The result is borrowed from the message's tree, so the caller keeps
// the message alive and does not unref the part.
GMimeObject* findTextPart(GMimeObject* object, const char* subtype, int depth) {
    // The top object has depth 0, so objects up to 32 levels below it are looked at.
    if (object == nullptr || depth > kMaxDepth) return nullptr;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            if (GMimeObject* found = findTextPart(g_mime_multipart_get_part(multipart, i), subtype, depth + 1))
                return found;
        return nullptr;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        return inner != nullptr ? findTextPart(g_mime_message_get_mime_part(inner), subtype, depth + 1) : nullptr;
    }
    if (GMIME_IS_PART(object)) {
        GMimeContentType* type = g_mime_object_get_content_type(object);
        if (type != nullptr && g_mime_content_type_is_type(type, "text", subtype)) return object;
    }
    return nullptr;
}

bool isUtf8OrAscii(const char* charset) {
    for (const char* same : {"utf-8", "utf8", "us-ascii", "ascii"})
        if (g_ascii_strcasecmp(charset, same) == 0) return true;
    return false;
}

// The part's content as UTF-8: its transfer encoding undone, its charset converted. A charset
// that cannot be converted is read as UTF-8, so that its ASCII text can still be found.
GMimeStream* decodedContent(GMimeObject* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (content == nullptr) return nullptr;
    GMimeStream* raw = g_mime_data_wrapper_get_stream(content);
    if (raw == nullptr) return nullptr;
    // The content's stream keeps a position of its own; reading has to begin at its start.
    g_mime_stream_reset(raw);
    GMimeStream* filtered = g_mime_stream_filter_new(raw);
    switch (g_mime_data_wrapper_get_encoding(content)) {
    case GMIME_CONTENT_ENCODING_BASE64:
    case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
    case GMIME_CONTENT_ENCODING_UUENCODE: {
        // FALSE asks for decoding. Filters run in the order they are added, so this one must come
        // before the charset converter, which needs the decoded bytes.
        GMimeFilter* decoder = g_mime_filter_basic_new(g_mime_data_wrapper_get_encoding(content), FALSE);
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered), decoder);
        // The filter stream holds its own reference; this drops the one from creation.
        g_object_unref(decoder);
        break;
    }
    default:
        break;
    }
    const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
    if (charset != nullptr && !isUtf8OrAscii(charset)) {
        if (GMimeFilter* converter = g_mime_filter_charset_new(charset, "UTF-8")) {
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered), converter);
            g_object_unref(converter);
        }
    }
    return filtered;
}

class BodyStream final : public IStream {
public:
    // Adds no references: it takes over the caller's reference to each object, and the destructor
    // drops both.
    BodyStream(GMimeMessage* message, GMimeStream* content, bool html)
        : message_(message), content_(content), html_(html) {}

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Fills the buffer unless the text ends first, so S_OK with fewer than cb bytes, or none,
    // marks the end.
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pv == nullptr && cb > 0) return MAPI_E_INVALID_PARAMETER;
        auto* out = static_cast<unsigned char*>(pv);
        ULONG written = 0;
        while (written < cb) {
            // offset_ counts bytes and units_ holds two-byte units, hence the factor 2. Both are
            // reset together before refill, which decodes only into an empty units_.
            if (offset_ == units_.size() * 2) {
                units_.clear();
                offset_ = 0;
                if (!refill()) break;
                continue;
            }
            // Whole units go out two bytes at a time; a read may end between a unit's bytes.
            while (written < cb && offset_ < units_.size() * 2) {
                const char16_t unit = units_[offset_ / 2];
                if (offset_ % 2 == 0 && written + 1 < cb) {
                    out[written++] = static_cast<unsigned char>(unit & 0xFF);
                    out[written++] = static_cast<unsigned char>(unit >> 8);
                    offset_ += 2;
                } else {
                    // Takes one byte when the buffer has room for just one, or when the last read
                    // stopped inside a unit. With "AB" and cb 3, the first read gives 41 00 42 and
                    // leaves offset_ at 3; the next begins with the high byte 00.
                    out[written++] = static_cast<unsigned char>(offset_ % 2 == 0 ? unit & 0xFF : unit >> 8);
                    ++offset_;
                }
            }
        }
        if (pcbRead != nullptr) *pcbRead = written;
        return S_OK;
    }

private:
    // Private, so that the stream goes through Release and not through a direct delete.
    ~BodyStream() override {
        g_object_unref(content_);
        g_object_unref(message_);
    }

    // Decodes the next piece of the content into units_; false at the end.
    bool refill() {
        // A piece may yield no unit yet, for instance when it holds only part of a character. The
        // loop then reads on, because Read takes an empty result as the end of the body.
        while (!ended_ && units_.empty()) {
            char buffer[8192];
            const ssize_t got = g_mime_stream_read(content_, buffer, sizeof buffer);
            std::string text;
            // A read error ends the text just as the end of the content does. The order matters:
            // what html_text_ still holds must pass through decoder_ before decoder_ itself is
            // finished.
            if (got <= 0) {
                ended_ = true;
                if (html_) html_text_.finish(text);
                decoder_.feed(text.data(), text.size(), units_);
                decoder_.finish(units_);
            } else if (html_) {
                html_text_.feed(buffer, static_cast<std::size_t>(got), text);
                decoder_.feed(text.data(), text.size(), units_);
            } else {
                decoder_.feed(buffer, static_cast<std::size_t>(got), units_);
            }
        }
        return !units_.empty();
    }

    // Starts at one: the reference that openBodyStream gives its caller.
    ULONG references_ = 1;
    GMimeMessage* message_;
    GMimeStream* content_;
    bool html_;
    bool ended_ = false;
    HtmlText html_text_;
    Utf8Decoder decoder_;
    std::u16string units_;
    std::size_t offset_ = 0;  // bytes of units_ already handed out
};

}  // namespace

IStream* openBodyStream(int fd) {
    ensureGMime();
    GMimeStream* file = g_mime_stream_fs_new(fd);  // owns the descriptor from here
    GMimeParser* parser = g_mime_parser_new_with_stream(file);
    // The parser has a reference of its own to the file, so this does not close it.
    g_object_unref(file);
    // Parts refer to the file instead of being copied, so a large attachment stays on disk.
    g_mime_parser_set_persist_stream(parser, TRUE);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (message == nullptr) return nullptr;
    GMimeObject* top = g_mime_message_get_mime_part(message);
    bool html = false;
    GMimeObject* part = findTextPart(top, "plain", 0);
    // The whole tree is searched for plain text before HTML is tried, so a plain part wins even
    // when an HTML part stands ahead of it.
    if (part == nullptr) {
        part = findTextPart(top, "html", 0);
        html = part != nullptr;
    }
    GMimeStream* content = part != nullptr ? decodedContent(part) : nullptr;
    // Reached without a text part, or with one that has no content; dropping the message here
    // releases the parts with it.
    if (content == nullptr) {
        g_object_unref(message);
        return nullptr;
    }
    return new BodyStream(message, content, html);
}

}  // namespace platform::maildir
