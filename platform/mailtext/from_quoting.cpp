#include "platform/mailtext/from_quoting.h"

#include <cstring>

namespace platform::mailtext {

namespace {

constexpr std::string_view kFrom = "From ";

enum class Quoted { No, Yes, Undecided };

// The line starting at `at` with a '>': whether its '>'s are followed by "From ", or the text
// ends before that can be told.
Quoted quotedAt(const char* text, std::size_t size, std::size_t at) {
    std::size_t i = at;
    while (i < size && text[i] == '>') ++i;
    const std::size_t compared = std::min(size - i, kFrom.size());
    if (std::memcmp(text + i, kFrom.data(), compared) != 0) return Quoted::No;
    return compared == kFrom.size() ? Quoted::Yes : Quoted::Undecided;
}

// The first '>' at or after `from` that starts a line, or size. Only '>'s are looked for, as
// they are rarer than line breaks; bytes before `from` are not read (the caller may have moved
// others there), so whether `from` itself starts a line is told by lineStart.
std::size_t nextQuoteAtLineStart(const char* text, std::size_t size, std::size_t from, bool lineStart) {
    for (std::size_t at = from; at < size;) {
        const void* found = std::memchr(text + at, '>', size - at);
        if (found == nullptr) break;
        const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        if (quote == from ? lineStart : text[quote - 1] == '\n') return quote;
        at = quote + 1;
    }
    return size;
}

}  // namespace

std::size_t undoFromQuoting(char* text, std::size_t size, bool lineStart, bool last, std::size_t& undecided) {
    std::size_t in = 0;
    std::size_t out = 0;
    const auto keep = [&](std::size_t end) {  // bytes in..end stay, moved down past what was dropped
        if (out != in) std::memmove(text + out, text + in, end - in);
        out += end - in;
        in = end;
    };
    for (;;) {
        const std::size_t quote = nextQuoteAtLineStart(text, size, in, lineStart);
        keep(quote);
        if (quote == size) break;
        const Quoted quoted = quotedAt(text, size, quote);
        if (quoted == Quoted::Undecided && !last) {
            undecided = out;
            keep(size);
            return out;
        }
        if (quoted == Quoted::Yes) ++in;  // its first '>'
        // The rest of this line's '>'s follow '>'s, so no later search takes them for a line start.
        lineStart = false;
    }
    undecided = out;
    return out;
}

std::size_t undoFromQuoting(char* text, std::size_t size) {
    std::size_t undecided = 0;
    return undoFromQuoting(text, size, true, true, undecided);
}

bool holdsQuotedFromLine(std::string_view text) {
    for (std::size_t at = 0; (at = nextQuoteAtLineStart(text.data(), text.size(), at, at == 0)) < text.size(); ++at)
        if (quotedAt(text.data(), text.size(), at) == Quoted::Yes) return true;
    return false;
}

std::string_view FromUnquoting::feed(std::string_view piece) { return unquote(piece, false); }

std::string_view FromUnquoting::finish() { return unquote({}, true); }

std::string_view FromUnquoting::unquote(std::string_view piece, bool last) {
    text_.erase(0, handedOut_);  // what is left was held back, and starts a line
    const bool lineStart = text_.empty() ? lineStart_ : true;
    text_.append(piece);
    std::size_t undecided = 0;
    const std::size_t size = undoFromQuoting(text_.data(), text_.size(), lineStart, last, undecided);
    undidAny_ = undidAny_ || size < text_.size();
    text_.resize(size);
    handedOut_ = undecided;
    if (undecided > 0) lineStart_ = text_[undecided - 1] == '\n';
    return std::string_view(text_.data(), undecided);
}

}  // namespace platform::mailtext
