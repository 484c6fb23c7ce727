#include "platform/mailtext/body_stream.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "platform/linux/ascii_text.h"
#include "platform/linux/regular_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/mailtext/base64_decoder.h"
#include "platform/mailtext/body_form.h"
#include "platform/mailtext/counted.h"
#include "platform/mailtext/from_quoting.h"
#include "platform/mailtext/from_quoting_filter.h"
#include "platform/mailtext/gmime_setup.h"
#include "platform/mailtext/gobject_ptr.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/html_text.h"
#include "platform/mailtext/quoted_printable_decoder.h"
#include "platform/mailtext/recursion_guard.h"
#include "platform/mailtext/text_part_locator.h"
#include "platform/mailtext/transfer_decoding.h"
#include "platform/mailtext/utf8_decoder.h"
#include "platform/owners.h"

namespace platform::mailtext {

namespace {


// Whether a part GMime parsed is the text part sought. GMime takes a type without a subtype
// for an unknown one; it is read from the field itself as text/plain, as the locator does.
bool isTextPart(GMimeObject* object, bool html) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (type != nullptr && g_mime_content_type_is_type(type, "text", html ? "html" : "plain")) return true;
    if (html) return false;
    const char* raw = g_mime_object_get_header(object, "Content-Type");
    MediaType media;
    return raw != nullptr && readMediaType(raw, media) && media.isPlainText();
}

GMimeObject* findTextPart(GMimeObject* object, bool html, int depth) {
    if (object == nullptr || depth > kMaxPartDepth) return nullptr;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            if (GMimeObject* found = findTextPart(g_mime_multipart_get_part(multipart, i), html, depth + 1))
                return found;
        return nullptr;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        return inner != nullptr ? findTextPart(g_mime_message_get_mime_part(inner), html, depth + 1) : nullptr;
    }
    return GMIME_IS_PART(object) && isTextPart(object, html) ? object : nullptr;
}

// The part's content stream as it stands in the message, still encoded; null when it has none.
GObjectPtr<GMimeStream> rawContent(GMimeObject* part, GMimeContentEncoding& encoding) {
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (content == nullptr) return nullptr;
    GMimeStream* raw = g_mime_data_wrapper_get_stream(content);
    if (raw == nullptr) return nullptr;
    g_mime_stream_reset(raw);
    encoding = g_mime_data_wrapper_get_encoding(content);
    return sharedGObject(raw);
}

// Uuencoded content, which only GMime's filter decodes, as UTF-8 (its charset converted).
GObjectPtr<GMimeStream> uudecodedContent(GObjectPtr<GMimeStream> raw, const char* charset) {
    GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(raw.get()));  // takes a reference of its own
    GObjectPtr<GMimeFilter> decoder(g_mime_filter_basic_new(GMIME_CONTENT_ENCODING_UUENCODE, FALSE));
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), decoder.get());
    if (charset != nullptr && !isUtf8OrAscii(linux_host::lowerAsciiCopy(charset))) {
        if (GObjectPtr<GMimeFilter> converter{g_mime_filter_charset_new(charset, "UTF-8")})
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), converter.get());
    }
    return filtered;
}

// The decoded content of the text part in pieces of UTF-8 (or of ISO-8859-1 text turned
// into UTF-8); an empty piece at the end.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::string_view next() = 0;
};

// Held only through the ContentSource it is made as; it owns its references, so it is never
// copied (the owners are move-only) and, being read in place, never moved either.
class GMimeContent final : public ContentSource {
public:
    GMimeContent(GObjectPtr<GMimeMessage> message, GObjectPtr<GMimeStream> content)
        : message_(std::move(message)), content_(std::move(content)) {}
    GMimeContent(const GMimeContent&) = delete;
    GMimeContent& operator=(const GMimeContent&) = delete;

    std::string_view next() override {
        const ssize_t got = g_mime_stream_read(content_.get(), buffer_, sizeof buffer_);
        return got > 0 ? std::string_view(buffer_, static_cast<std::size_t>(got)) : std::string_view();
    }

private:
    GObjectPtr<GMimeMessage> message_;  // the content's stream refers into the message's parts
    GObjectPtr<GMimeStream> content_;
    char buffer_[8192];
};

// Charset converters kept for the next body in the same charset: opening one opens an iconv
// conversion, which loads and looks up a module each time, and the charsets of a mailbox are few.
class ConverterCache {
public:
    // A converter from charset to UTF-8, ready for a new text; null when iconv has none.
    GObjectPtr<GMimeFilter> take(const std::string& charset) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].charset == charset) {
                GObjectPtr<GMimeFilter> filter = std::move(entries_[i].filter);
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return filter;
            }
        }
        for (const std::string& name : unknown_) {
            if (name == charset) return nullptr;
        }
        ensureGMime();
        GObjectPtr<GMimeFilter> filter(g_mime_filter_charset_new(charset.c_str(), "UTF-8"));
        if (filter == nullptr && unknown_.size() < kMostKept) unknown_.push_back(charset);
        return filter;
    }

    void giveBack(const std::string& charset, GObjectPtr<GMimeFilter> filter) {
        // A reset leaves the byte order a UTF-16 or UTF-32 text's mark set in iconv's state,
        // which would then be the next text's: those converters are opened anew each time.
        for (std::string_view sniffing : {"utf-16", "utf16", "utf-32", "utf32", "ucs-2", "ucs2", "ucs-4", "ucs4", "unicode"})
            if (charset.starts_with(sniffing)) return;
        g_mime_filter_reset(filter.get());
        if (entries_.size() == kMostKept) entries_.erase(entries_.begin());
        entries_.push_back({charset, std::move(filter)});
    }

private:
    static constexpr std::size_t kMostKept = 8;
    struct Entry {
        std::string charset;
        GObjectPtr<GMimeFilter> filter;
    };
    std::vector<Entry> entries_;
    std::vector<std::string> unknown_;  // charsets iconv has no converter for
};

// Each thread that decodes bodies owns its own cache, used only by the Converters made on
// that thread: a converter holds the state of one text, so none is ever shared.
thread_local ConverterCache converters;

// A converter taken from this thread's cache, given back when done with.
class Converter {
public:
    explicit Converter(const std::string& charset) : charset_(charset), filter_(converters.take(charset)) {}
    ~Converter() {
        if (filter_ != nullptr) converters.giveBack(charset_, std::move(filter_));
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    GMimeFilter* get() const { return filter_.get(); }
    explicit operator bool() const { return filter_ != nullptr; }

private:
    std::string charset_;
    GObjectPtr<GMimeFilter> filter_;
};

// Undoes a text part's transfer encoding piece by piece, by decoders that read as GMime's do,
// and converts its charset to UTF-8 by GMime's own filter: UTF-8 out of raw pieces of at most
// kPiece bytes.
class PartDecoder {
public:
    static constexpr std::size_t kPiece = 8192;

    PartDecoder(const BodyForm& form, std::size_t largestPiece) : form_(form) {
        // Buffers as large as a piece of this body can need, no larger: most bodies are short.
        const std::size_t piece = std::min(kPiece, largestPiece);
        if (form_.encoding == TransferEncoding::Base64) decoded_.reset(new char[piece + 2]);
        if (form_.encoding == TransferEncoding::QuotedPrintable) decoded_.reset(new char[piece + 2]);
        latin1_ = isLatin1(form_.charset);
        if (latin1_) {
            utf8_.reset(new char[2 * (piece + 2)]);
        } else if (!isUtf8OrAscii(form_.charset)) {
            // A charset iconv does not know is read as UTF-8, so that its ASCII text is found.
            converter_ = std::make_unique<Converter>(form_.charset);
            if (!*converter_) converter_.reset();
        }
    }

    std::string_view decode(std::string_view raw, bool last) {
        std::string_view decoded = raw;
        if (form_.encoding == TransferEncoding::Base64) {
            auto* out = reinterpret_cast<unsigned char*>(decoded_.get());
            std::size_t size = base64_.feed(raw.data(), raw.size(), out);
            if (last) size += base64_.finish(out + size);
            decoded = std::string_view(decoded_.get(), size);
        } else if (form_.encoding == TransferEncoding::QuotedPrintable) {
            decoded = std::string_view(decoded_.get(), quoted_.feed(raw.data(), raw.size(), last, decoded_.get()));
        }
        if (latin1_) decoded = widenedLatin1(decoded);
        else if (converter_) decoded = converted(decoded, last);
        return decoded;
    }

private:
    std::string_view converted(std::string_view text, bool last) {
        // The filter reads from the buffer without writing to it; its output is its own.
        char* in = const_cast<char*>(text.data());
        char* out = nullptr;
        std::size_t outSize = 0, outPrespace = 0;
        if (last) g_mime_filter_complete(converter_->get(), in, text.size(), 0, &out, &outSize, &outPrespace);
        else g_mime_filter_filter(converter_->get(), in, text.size(), 0, &out, &outSize, &outPrespace);
        return std::string_view(out, outSize);
    }

    // ISO-8859-1 is the first 256 code points: each byte above ASCII is two bytes of UTF-8.
    std::string_view widenedLatin1(std::string_view text) {
        char* out = utf8_.get();
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {  // ASCII goes over eight bytes at a time
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080u) != 0) break;
            std::memcpy(out, &word, 8);
            out += 8;
        }
        for (char c : text.substr(i)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                *out++ = c;
            } else {
                *out++ = static_cast<char>(0xC0 | (byte >> 6));
                *out++ = static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
        return std::string_view(utf8_.get(), static_cast<std::size_t>(out - utf8_.get()));
    }

    BodyForm form_;
    Base64Decoder base64_;
    QuotedPrintableDecoder quoted_;
    std::unique_ptr<char[]> decoded_;
    std::unique_ptr<char[]> utf8_;
    bool latin1_ = false;
    std::unique_ptr<Converter> converter_;
};

// The content of a text part held in memory (only that part's bytes are copied). The start of
// a part (cutOff) is decoded as the start of a longer text: what its end leaves undecided (a
// character cut in two, an encoded quantum) stays so.
class MemoryContent final : public ContentSource {
public:
    MemoryContent(std::string_view raw, const BodyForm& form, bool cutOff = false)
        : raw_(raw), decoder_(form, raw.size()), cutOff_(cutOff) {}
    std::string_view next() override {
        for (;;) {
            if (ended_) return {};
            const std::size_t size = std::min(PartDecoder::kPiece, raw_.size() - at_);
            const std::string_view raw = std::string_view(raw_).substr(at_, size);
            at_ += size;
            ended_ = at_ == raw_.size();
            const std::string_view decoded = decoder_.decode(raw, ended_ && !cutOff_);
            // A piece that decodes to nothing (a run of padding or of soft breaks) is not the end.
            if (!decoded.empty() || ended_) return decoded;
        }
    }

private:
    std::string raw_;
    PartDecoder decoder_;
    bool cutOff_;
    std::size_t at_ = 0;
    bool ended_ = false;
};

// The still encoded content of a part GMime parsed, decoded as the locator's parts are.
class ParsedContent final : public ContentSource {
public:
    ParsedContent(GObjectPtr<GMimeMessage> message, GObjectPtr<GMimeStream> raw, const BodyForm& form)
        : message_(std::move(message)), raw_(std::move(raw)), decoder_(form, PartDecoder::kPiece) {}
    ParsedContent(const ParsedContent&) = delete;
    ParsedContent& operator=(const ParsedContent&) = delete;

    std::string_view next() override {
        while (!ended_) {
            const ssize_t got = g_mime_stream_read(raw_.get(), buffer_, sizeof buffer_);
            ended_ = got <= 0;
            const std::string_view decoded =
                decoder_.decode(std::string_view(buffer_, got > 0 ? static_cast<std::size_t>(got) : 0), ended_);
            if (!decoded.empty()) return decoded;
        }
        return {};
    }

private:
    GObjectPtr<GMimeMessage> message_;  // the part's stream refers into the message
    GObjectPtr<GMimeStream> raw_;
    PartDecoder decoder_;
    char buffer_[PartDecoder::kPiece];
    bool ended_ = false;
};

static_assert(std::endian::native == std::endian::little, "the body stream hands out its units as they lie in memory");

// The message a body's start was read from, read again whole should more of its text be
// wanted than the start holds: its header and where it lies.
struct WholeMessage {
    std::string header;
    MessageStart file;  // its bytes are the header's
    std::string path;
};

class BodyStream final : public Counted<IStream> {
public:
    BodyStream(std::unique_ptr<ContentSource> content, bool html) : content_(std::move(content)), html_(html) {}
    // Over the start of a text alone: once that is handed out, the rest comes from the message
    // read whole, past as many bytes as were handed out.
    BodyStream(std::unique_ptr<ContentSource> start, std::unique_ptr<WholeMessage> whole)
        : content_(std::move(start)), html_(false), whole_(std::move(whole)) {}

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pv == nullptr && cb > 0) return MAPI_E_INVALID_PARAMETER;
        auto* out = static_cast<unsigned char*>(pv);
        ULONG written = rest_ == nullptr ? readStart(out, cb) : 0;
        handedOut_ += written;
        if (written < cb && ended_ && whole_ != nullptr) openRest();
        if (written < cb && rest_ != nullptr) {
            ULONG got = 0;
            if (succeeded(rest_->Read(out + written, cb - written, &got))) written += std::min(got, cb - written);
        }
        if (pcbRead != nullptr) *pcbRead = written;
        return S_OK;
    }

private:
    ~BodyStream() override = default;

    ULONG readStart(unsigned char* out, ULONG cb) {
        ULONG written = 0;
        while (written < cb) {
            if (offset_ == count_ * 2) {
                count_ = 0;
                offset_ = 0;
                if (!refill()) break;
            }
            // The units are little-endian in memory already; a read may end between a unit's bytes.
            const std::size_t bytes = std::min<std::size_t>(count_ * 2 - offset_, cb - written);
            std::memcpy(out + written, reinterpret_cast<const unsigned char*>(units_.get()) + offset_, bytes);
            written += static_cast<ULONG>(bytes);
            offset_ += bytes;
        }
        return written;
    }

    // The text from the message read whole, past what the start handed out. Rare: a start of
    // kMessageFileLimit bytes holds far more text than is ever read of a body.
    void openRest() {
        const std::unique_ptr<WholeMessage> whole = std::move(whole_);
        rest_.reset(openParsedBodyStream(whole->file, whole->path));
        unsigned char skipped[4096];
        for (uint64_t left = handedOut_; rest_ != nullptr && left > 0;) {
            ULONG got = 0;
            const auto wanted = static_cast<ULONG>(std::min<uint64_t>(left, sizeof skipped));
            if (!succeeded(rest_->Read(skipped, wanted, &got)) || got == 0) {
                rest_.reset();
                break;
            }
            left -= std::min<uint64_t>(got, left);
        }
    }

    char16_t* unitRoom(std::size_t units) {
        if (capacity_ < units) {
            units_.reset(new char16_t[units]);
            capacity_ = units;
        }
        return units_.get();
    }

    // Decodes the next piece of the content into the units; false at the end.
    bool refill() {
        while (!ended_ && count_ == 0) {
            const std::string_view piece = content_->next();
            ended_ = piece.empty();
            if (ended_ && whole_ != nullptr) break;  // a start: its end is not the text's
            std::string_view text = piece;
            if (html_) {
                html_out_.clear();
                if (ended_) html_text_.finish(html_out_);
                else html_text_.feed(piece.data(), piece.size(), html_out_);
                text = html_out_;
            }
            char16_t* end = decoder_.feed(text.data(), text.size(), unitRoom(Utf8Decoder::unitsFor(text.size())));
            if (ended_) end = decoder_.finish(end);
            count_ = static_cast<std::size_t>(end - units_.get());
        }
        return count_ > 0;
    }

    std::unique_ptr<ContentSource> content_;
    bool html_;
    bool ended_ = false;
    HtmlText html_text_;
    std::string html_out_;
    Utf8Decoder decoder_;
    std::unique_ptr<char16_t[]> units_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;   // units decoded from the last piece
    std::size_t offset_ = 0;  // bytes of them already handed out
    std::unique_ptr<WholeMessage> whole_;  // where a start's text goes on, until it is opened
    ObjectPtr<IStream> rest_;              // the text read whole, once the start is handed out
    uint64_t handedOut_ = 0;               // bytes of the start handed out
};

IStream* parsedBodyOfBytes(std::string_view message, int depth);

// The content of a message whose top-level part is itself a message sent in base64 or
// quoted-printable, decoded as the locator decodes it (GMime takes such a part for a leaf of
// unknown content); nothing when the message is not one.
std::optional<std::string> enclosedMessage(GMimeObject* top) {
    GMimeContentType* type = GMIME_IS_PART(top) ? g_mime_object_get_content_type(top) : nullptr;
    if (type == nullptr || !(g_mime_content_type_is_type(type, "message", "rfc822") ||
                             g_mime_content_type_is_type(type, "message", "news") ||
                             g_mime_content_type_is_type(type, "message", "global")))
        return std::nullopt;
    GMimeContentEncoding encoding = GMIME_CONTENT_ENCODING_DEFAULT;
    const GObjectPtr<GMimeStream> raw = rawContent(top, encoding);
    if (raw == nullptr || (encoding != GMIME_CONTENT_ENCODING_BASE64 && encoding != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE))
        return std::nullopt;
    std::string content;
    char buffer[8192];
    for (ssize_t got; (got = g_mime_stream_read(raw.get(), buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(got));
    return decodedContent(content, encoding == GMIME_CONTENT_ENCODING_BASE64 ? TransferEncoding::Base64
                                                                             : TransferEncoding::QuotedPrintable);
}

// The text part of a message parsed by GMime from stream, or null; depth: how deep in
// enclosing messages the stream's message lies. A stream that cannot seek back (one filtered
// on its way) is read into the parts as they are parsed.
IStream* parsedBodyStream(GObjectPtr<GMimeStream> stream, int depth = 0, bool seekable = true) {
    GObjectPtr<GMimeMessage> message;
    {
        GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));  // refers to stream
        // Parts refer to the stream instead of being copied, so a large attachment stays on disk.
        g_mime_parser_set_persist_stream(parser.get(), seekable ? TRUE : FALSE);
        message.reset(g_mime_parser_construct_message(parser.get(), nullptr));
    }
    if (message == nullptr) return nullptr;
    GMimeObject* top = g_mime_message_get_mime_part(message.get());
    if (std::optional<std::string> enclosed = enclosedMessage(top))
        return depth < kMaxPartDepth ? parsedBodyOfBytes(*enclosed, depth + 1) : nullptr;
    bool html = false;
    GMimeObject* part = findTextPart(top, false, 0);
    if (part == nullptr) {
        part = findTextPart(top, true, 0);
        html = part != nullptr;
    }
    GMimeContentEncoding encoding = GMIME_CONTENT_ENCODING_DEFAULT;
    GObjectPtr<GMimeStream> raw = part != nullptr ? rawContent(part, encoding) : nullptr;
    if (raw == nullptr) return nullptr;
    const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
    // A part taken for text by its field alone: GMime kept none of its parameters.
    MediaType media;
    const char* field = g_mime_object_get_header(part, "Content-Type");
    if (!g_mime_content_type_is_type(g_mime_object_get_content_type(part), "text", "*") && field != nullptr &&
        readMediaType(field, media))
        charset = media.charset.empty() ? nullptr : media.charset.c_str();
    if (encoding == GMIME_CONTENT_ENCODING_UUENCODE)
        return new BodyStream(
            std::make_unique<GMimeContent>(std::move(message), uudecodedContent(std::move(raw), charset)), html);
    BodyForm form;
    form.html = html;
    if (encoding == GMIME_CONTENT_ENCODING_BASE64) form.encoding = TransferEncoding::Base64;
    if (encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE) form.encoding = TransferEncoding::QuotedPrintable;
    if (charset != nullptr) form.charset = linux_host::lowerAsciiCopy(charset);
    return new BodyStream(std::make_unique<ParsedContent>(std::move(message), std::move(raw), form), html);
}

// The body of a whole message in memory, parsed with GMime.
IStream* parsedBodyOfBytes(std::string_view message, int depth) {
    // An empty message has no body, as the locator reads it; the parser would be handed a
    // lone blank line and make an empty text part of it.
    if (message.empty()) return nullptr;
    std::string repaired, flattened;
    const std::string_view bytes = withFlatAddressGroups(messageForParser(message, repaired), flattened);
    // A message nested deeper than any real one has no body that can be read safely.
    if (hasRecursionHazard(bytes)) return nullptr;
    ensureGMime();
    return parsedBodyStream(GObjectPtr<GMimeStream>(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size())),
                            depth);  // copied
}

// The header given, then the file's bytes from `start` to `end` (-1: its end).
GObjectPtr<GMimeStream> withHeader(const std::string& header, const GObjectPtr<GMimeStream>& file, gint64 start,
                                   gint64 end) {
    GObjectPtr<GMimeStream> joined(g_mime_stream_cat_new());
    const GObjectPtr<GMimeStream> head(g_mime_stream_mem_new_with_buffer(header.data(), header.size()));  // copied
    const GObjectPtr<GMimeStream> tail(g_mime_stream_substream(file.get(), start, end));  // refers to file
    // The joined stream takes references of its own to both.
    g_mime_stream_cat_add_source(GMIME_STREAM_CAT(joined.get()), head.get());
    g_mime_stream_cat_add_source(GMIME_STREAM_CAT(joined.get()), tail.get());
    return joined;
}

// The stream with the From quoting undone as it is read. A header line never starts with
// "From ", so the filter may see the header too.
GObjectPtr<GMimeStream> unquoted(const GObjectPtr<GMimeStream>& stream) {
    GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(stream.get()));  // takes a reference of its own
    const GObjectPtr<GMimeFilter> unquoting(newFromUnquotingFilter());
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), unquoting.get());
    return filtered;
}

// What reading a message's bytes in its file once, as the parser will read them, tells.
struct FileReading {
    bool sameHeader = true;  // a range of the file still starts with the header loaded
    bool hazardous = false;  // nested deeper than the parser may see (recursion_guard.h)
    bool unquoted = false;   // its body held From quoting, now undone
};

FileReading readThrough(int fd, const MessageStart& file, std::size_t headerSize) {
    FileReading reading;
    const bool whole = file.length == MessageStart::kWholeFile;
    const uint64_t end = whole ? UINT64_MAX : file.offset + file.length;
    RecursionHazardScan scan;
    FromUnquoting unquoting;
    char chunk[64 * 1024];
    for (uint64_t at = whole ? 0 : file.offset, seen = 0; !scan.hazardous() && at < end;) {
        const ssize_t got =
            ::pread(fd, chunk, static_cast<std::size_t>(std::min<uint64_t>(sizeof chunk, end - at)), static_cast<off_t>(at));
        if (got <= 0) break;
        at += static_cast<uint64_t>(got);
        std::string_view piece(chunk, static_cast<std::size_t>(got));
        if (seen < headerSize) {
            const std::string_view head = piece.substr(0, headerSize - seen);
            if (!whole && head != file.bytes.substr(seen, head.size())) {
                reading.sameHeader = false;
                return reading;
            }
            scan.feed(head);
            piece.remove_prefix(head.size());
            seen += head.size();
        }
        seen += piece.size();
        scan.feed(file.fromQuoted ? unquoting.feed(piece) : piece);
    }
    if (file.fromQuoted) scan.feed(unquoting.finish());
    reading.hazardous = scan.hazardous();
    reading.unquoted = unquoting.undidAny();
    return reading;
}

}  // namespace

IStream* openBodyStream(const MessageStart& file, const std::string& path) {
    TextPart part;
    switch (locateTextPart(file.bytes, headerBlockSize(file.bytes), file.complete, part)) {
    case TextPartSearch::Found:
        return openTextPartStream(part.content, part.form);
    case TextPartSearch::FoundStart: {
        // A large message, whose text is read from its start, which holds all of it that is
        // ever read as a rule: the message is read whole only should more be wanted.
        auto whole = std::make_unique<WholeMessage>();
        whole->header.assign(file.bytes.substr(0, headerBlockSize(file.bytes)));
        whole->file = file;
        whole->file.bytes = whole->header;
        whole->path = path;
        // Up to its last whole line: what the line cut off says can depend on what follows it (a
        // ">From" that is quoting when a blank follows).
        const std::string_view start = part.content.substr(0, part.content.rfind('\n') + 1);
        return new BodyStream(std::make_unique<MemoryContent>(start, part.form, true), std::move(whole));
    }
    case TextPartSearch::NoText:
        return nullptr;
    case TextPartSearch::Unclear:
        break;
    }
    return openParsedBodyStream(file, path);
}

IStream* openTextPartStream(std::string_view content, const BodyForm& form) {
    return new BodyStream(std::make_unique<MemoryContent>(content, form), form.html);
}

IStream* openParsedBodyStream(const MessageStart& file, const std::string& path) {
    if (file.complete) return parsedBodyOfBytes(file.bytes, 0);
    linux_host::UniqueFd fd = linux_host::openRegularFile(path);
    if (!fd.valid()) return nullptr;
    std::string header;
    std::size_t rest = 0;
    const bool repaired = headerForParser(file.bytes, header, rest);
    const FileReading reading = readThrough(fd.get(), file, repaired ? rest : headerExtent(file.bytes, file.bytes.size()).size);
    // A message nested deeper than any real one has no body that can be read safely.
    if (!reading.sameHeader || reading.hazardous) return nullptr;
    ensureGMime();
    GObjectPtr<GMimeStream> stream(g_mime_stream_fs_new(fd.release()));  // the stream closes the descriptor
    const bool whole = file.length == MessageStart::kWholeFile;
    const auto start = static_cast<gint64>(whole ? 0 : file.offset);
    const gint64 end = whole ? -1 : static_cast<gint64>(file.offset + file.length);
    if (repaired) stream = withHeader(header, stream, start + static_cast<gint64>(rest), end);
    else if (!whole) stream.reset(g_mime_stream_substream(stream.get(), start, end));  // refers to the file's stream
    // Quoting is rare in a message too large to load: its parts are then held in memory, as
    // a filtered stream cannot seek back.
    if (reading.unquoted) stream = unquoted(stream);
    return parsedBodyStream(std::move(stream), 0, !reading.unquoted);
}

}  // namespace platform::mailtext
