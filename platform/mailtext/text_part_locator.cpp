#include "platform/mailtext/text_part_locator.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/ascii_text.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/transfer_decoding.h"

namespace platform::mailtext {

namespace {

constexpr std::size_t kNoLine = std::string_view::npos;

// The two fields of a header block that say how its content is written.
struct PartFields {
    std::string_view contentType;  // data() null when absent
    std::string_view transferEncoding;
};

enum class Step { Go, Found, Unclear };

class Locator {
public:
    // depth: how deep in enclosing messages the bytes lie.
    Locator(std::string_view bytes, bool complete, int depth) : bytes_(bytes), complete_(complete), depth_(depth) {}

    TextPartSearch run(std::size_t headerSize, TextPart& part) {
        if (bytes_.empty()) return TextPartSearch::NoText;  // not a message at all
        part.lenient = false;
        PartFields fields;
        std::size_t contentStart = headerSize;
        if (!readFields(0, headerSize, fields, &contentStart)) return TextPartSearch::Unclear;
        const Step step = entity(fields, contentStart, false, depth_);
        part.lenient = lenient_;
        switch (step) {
        case Step::Found:
            part = found_;
            part.lenient = lenient_;
            return cutOff_ ? TextPartSearch::FoundStart : TextPartSearch::Found;
        case Step::Unclear:
            return TextPartSearch::Unclear;
        case Step::Go:
            break;
        }
        if (!hasHtml_) return TextPartSearch::NoText;
        part = html_;
        part.lenient = lenient_;
        return TextPartSearch::Found;
    }

private:
    struct Boundary {
        std::size_t level = 0;  // index into boundaries_
        bool closing = false;   // "--boundary--"
        std::size_t next = 0;   // where the line after it starts
        std::size_t ending = 0; // bytes of its line break (2 for CRLF), taken from the content before it
    };

    std::size_t lineEnd(std::size_t at) const {
        const void* found = std::memchr(bytes_.data() + at, '\n', bytes_.size() - at);
        return found == nullptr ? bytes_.size()
                                : static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data());
    }

    // Whether the line at `at` is a boundary of an open multipart: "--", the boundary, "--"
    // when it closes, then nothing but blanks.
    bool boundaryAt(std::size_t at, Boundary& boundary) const {
        if (boundaries_.empty() || bytes_.size() - at < 2 || bytes_[at] != '-' || bytes_[at + 1] != '-') return false;
        const std::size_t end = lineEnd(at);
        std::string_view line = bytes_.substr(at + 2, end - at - 2);
        while (!line.empty() && (linux_host::isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
        for (std::size_t level = 0; level < boundaries_.size(); ++level) {
            const std::string& text = boundaries_[level];
            if (!line.starts_with(text)) continue;
            const std::string_view rest = line.substr(text.size());
            if (!rest.empty() && rest != "--") continue;
            boundary.level = level;
            boundary.closing = !rest.empty();
            boundary.next = end < bytes_.size() ? end + 1 : end;
            boundary.ending = end > at && end < bytes_.size() && bytes_[end - 1] == '\r' ? 2 : 1;
            return true;
        }
        return false;
    }

    // The first boundary line from `at` (a line start) on; false at the end of the bytes.
    bool nextBoundary(std::size_t at, std::size_t& lineStart, Boundary& boundary) const {
        if (boundaries_.empty()) return false;
        while (at < bytes_.size()) {
            if (boundaryAt(at, boundary)) {
                lineStart = at;
                return true;
            }
            const std::size_t found = bytes_.find("\n--", at);
            if (found == kNoLine) return false;
            at = found + 1;
        }
        return false;
    }

    // The fields of the header block [at, end); false when it is not plain enough to read
    // as GMime reads it. A blank line ends the block early; blankEnd (when given) is then
    // set to where the line after it starts.
    bool readFields(std::size_t at, std::size_t end, PartFields& fields, std::size_t* blankEnd = nullptr) const {
        std::string_view* current = nullptr;
        bool any = false;
        while (at < end) {
            std::size_t stop = lineEnd(at);
            if (stop > end) stop = end;
            const std::string_view line = bytes_.substr(at, stop - at);
            // GMime reads a field's value as a C string, cut at its first zero byte.
            if (line.find('\0') != std::string_view::npos) return false;
            if (line.empty() || line == "\r") {  // the blank line
                if (blankEnd != nullptr && stop < end) *blankEnd = stop + 1;
                break;
            }
            if (linux_host::isBlank(line.front())) {
                if (!any) return false;
                if (current != nullptr) *current = std::string_view(current->data(), stop - static_cast<std::size_t>(current->data() - bytes_.data()));
            } else {
                const std::size_t colon = line.find(':');
                if (colon == kNoLine || colon == 0) return false;
                const std::string_view name = line.substr(0, colon);
                for (char c : name) {
                    if (c <= ' ' || c >= 0x7F) return false;
                }
                any = true;
                current = nullptr;
                if (linux_host::equalsIgnoringCase(name, "content-type")) current = &fields.contentType;
                else if (linux_host::equalsIgnoringCase(name, "content-transfer-encoding")) current = &fields.transferEncoding;
                if (current != nullptr) {
                    if (current->data() != nullptr) return false;  // repeated
                    *current = line.substr(colon + 1);
                }
            }
            at = stop + 1;
        }
        return true;
    }

    // Reads the header block of a part from `at`, up to its blank line; contentStart is set
    // to where the content begins. A line that is not a header field ends the block (the part
    // has no blank line after its header) and begins the content. False when the block is not
    // plain enough, or a boundary comes before its end.
    bool readPartHeader(std::size_t at, bool tolerant, PartFields& fields, std::size_t& contentStart) {
        std::size_t line = at;
        Boundary boundary;
        while (line < bytes_.size()) {
            const std::size_t stop = lineEnd(line);
            const std::string_view text = bytes_.substr(line, stop - line);
            if (text.empty() || text == "\r") {
                contentStart = stop < bytes_.size() ? stop + 1 : stop;
                return readFields(at, line, fields);
            }
            // GMime reads a header that runs into a boundary in ways of its own.
            if (boundaryAt(line, boundary)) return false;
            if (!linux_host::isBlank(text.front())) {
                const std::size_t colon = text.find(':');
                std::string_view name = text.substr(0, colon == kNoLine ? text.size() : colon);
                bool field = colon != kNoLine && colon > 0;
                for (char c : name) {
                    if (c <= ' ' || c >= 0x7F) field = false;
                }
                if (!field) {
                    // A name followed by blanks before its colon is an old form of a field.
                    while (!name.empty() && linux_host::isBlank(name.back())) name.remove_suffix(1);
                    if (colon != kNoLine && !name.empty() && name.find_first_of(" \t") == kNoLine) return false;
                    if (!tolerant) return false;
                    lenient_ = true;
                    contentStart = line;
                    return readFields(at, line, fields);
                }
            } else if (line == at) {
                return false;
            }
            line = stop < bytes_.size() ? stop + 1 : stop;
        }
        contentStart = bytes_.size();
        return readFields(at, bytes_.size(), fields);
    }

    // One part: its fields read, its content at contentStart. Leaves cursor_ at the boundary
    // line that ends it, or at the end of the bytes.
    Step entity(const PartFields& fields, std::size_t contentStart, bool inDigest, int depth) {
        if (depth > kMaxPartDepth) return Step::Unclear;
        MediaType media;
        if (fields.contentType.data() == nullptr) {
            media.type = inDigest ? "message" : "text";
            media.subtype = inDigest ? "rfc822" : "plain";
        } else if (!readMediaType(fields.contentType, media)) {
            return Step::Unclear;
        }
        TransferEncoding encoding = TransferEncoding::Identity;
        if (fields.transferEncoding.data() != nullptr && !readTransferEncoding(fields.transferEncoding, encoding))
            return Step::Unclear;
        if (media.type == "multipart") {
            if (encoding != TransferEncoding::Identity) return Step::Unclear;
            return multipart(media, contentStart, depth);
        }
        // GMime reads these three as messages; any other message type but a partial one (a
        // delivery status, a report) is a leaf to it, as to the locator.
        if (media.is("message", "partial")) return Step::Unclear;
        if (media.is("message", "rfc822") || media.is("message", "news") || media.is("message", "global")) {
            if (encoding != TransferEncoding::Identity) {
                return depth == depth_ ? enclosedMessage(contentStart, encoding) : Step::Unclear;
            }
            PartFields inner;
            std::size_t innerContent = 0;
            if (!readPartHeader(contentStart, false, inner, innerContent)) return Step::Unclear;
            return entity(inner, innerContent, false, depth + 1);
        }
        // A leaf: its content runs to the next boundary line.
        std::size_t end = bytes_.size();
        Boundary boundary;
        std::size_t boundaryLine = 0;
        if (nextBoundary(contentStart, boundaryLine, boundary)) {
            end = boundaryLine - std::min(boundary.ending, boundaryLine - contentStart);
            cursor_ = boundaryLine;
        } else if (!complete_ && media.isPlainText()) {
            // The text part sought, cut off by the end of what was loaded: its start is found,
            // not where it ends. Any other part may be followed by the text part.
            cursor_ = bytes_.size();
            cutOff_ = true;
        } else {
            if (!complete_) return Step::Unclear;
            cursor_ = bytes_.size();
        }
        const bool plain = media.isPlainText();
        if (!plain && !(media.is("text", "html") && !hasHtml_)) return Step::Go;
        TextPart& part = plain ? found_ : html_;
        part.content = bytes_.substr(contentStart, end - contentStart);
        part.form.html = !plain;
        part.form.encoding = encoding;
        part.form.charset = media.charset;
        if (plain) return Step::Found;
        hasHtml_ = true;
        return Step::Go;
    }

    // The message the whole message encloses in a transfer encoding: its content, which runs
    // to the end of the bytes, decoded and read as a message of its own.
    Step enclosedMessage(std::size_t contentStart, TransferEncoding encoding) {
        if (!complete_ || depth_ >= kMaxPartDepth) return Step::Unclear;
        auto decoded = std::make_shared<const std::string>(decodedContent(bytes_.substr(contentStart), encoding));
        TextPart part;
        Locator enclosed(*decoded, true, depth_ + 1);
        const TextPartSearch search = enclosed.run(headerBlockSize(*decoded), part);
        lenient_ = lenient_ || part.lenient;
        if (search == TextPartSearch::Unclear) return Step::Unclear;
        cursor_ = bytes_.size();
        if (search == TextPartSearch::NoText) return Step::Go;
        if (!part.enclosing) part.enclosing = std::move(decoded);
        found_ = std::move(part);
        return Step::Found;
    }

    Step multipart(const MediaType& media, std::size_t contentStart, int depth) {
        if (media.boundary.empty()) return Step::Unclear;
        for (const std::string& open : boundaries_) {
            if (open.starts_with(media.boundary) || media.boundary.starts_with(open)) return Step::Unclear;
        }
        boundaries_.push_back(media.boundary);
        const std::size_t mine = boundaries_.size() - 1;
        const bool digest = media.subtype == "digest";
        Boundary boundary;
        std::size_t line = 0;
        bool found = nextBoundary(contentStart, line, boundary);  // past the preface
        while (found && boundary.level == mine && !boundary.closing) {
            if (boundary.next >= bytes_.size()) {
                // A boundary with nothing after it opens no part.
                boundaries_.pop_back();
                cursor_ = bytes_.size();
                return Step::Go;
            }
            PartFields fields;
            std::size_t partContent = 0;
            if (!readPartHeader(boundary.next, true, fields, partContent)) return Step::Unclear;
            const Step step = entity(fields, partContent, digest, depth + 1);
            if (step != Step::Go) return step;
            line = cursor_;
            found = line < bytes_.size() && boundaryAt(line, boundary);
        }
        if (found && boundary.level == mine) {
            // Closed: the epilogue runs to a boundary of an enclosing multipart.
            boundaries_.pop_back();
            found = nextBoundary(boundary.next, line, boundary);
        } else {
            boundaries_.pop_back();
        }
        if (!found && !complete_) return Step::Unclear;
        cursor_ = found ? line : bytes_.size();
        return Step::Go;
    }

    std::string_view bytes_;
    bool complete_;
    int depth_;
    std::vector<std::string> boundaries_;
    std::size_t cursor_ = 0;
    TextPart found_;
    TextPart html_;
    bool hasHtml_ = false;
    bool lenient_ = false;
    bool cutOff_ = false;  // the part found runs on past the bytes
};

}  // namespace

TextPartSearch locateTextPart(std::string_view message, std::size_t headerSize, bool complete, TextPart& part) {
    Locator locator(message, complete, 0);
    return locator.run(headerSize, part);
}

}  // namespace platform::mailtext
