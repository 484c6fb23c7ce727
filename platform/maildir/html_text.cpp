/*
 * Turns HTML into text with a state machine that takes one byte at a time. feed may be given
 * pieces cut anywhere, even inside a tag or a reference, because the state and the half-read text
 * live in members between calls. A finished tag goes to endTag, which may add a line break or
 * start and stop the skipping of content; a finished or broken reference goes to endReference.
 * finish has to follow the last piece, or a reference still open at the end is lost.
 */
#include "platform/maildir/html_text.h"

#include <cctype>
#include <cstdlib>

namespace platform::maildir {

namespace {

// Characters past this length are dropped while the tag is read on to its '>'. The element name
// stands at the front, so attributes are what gets cut.
constexpr std::size_t kMaxTag = 64;
constexpr std::size_t kMaxReference = 10;

void appendUtf8(char32_t code, std::string& out) {
    // Zero, surrogates and values beyond Unicode have no valid UTF-8 form and become the
    // replacement character U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The lower-case element name of a tag text ("/P class=x" -> "/p").
std::string tagName(const std::string& tag) {
    std::string name;
    for (char c : tag) {
        // A slash counts as part of the name only at the front, so "br/" gives "br" while "/p"
        // keeps its slash and stays apart from "p".
        if (std::isspace(static_cast<unsigned char>(c)) || c == '>' || (c == '/' && !name.empty())) break;
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}

bool endsBlock(const std::string& name) {
    // Opening and closing tags both break the line, so "<p>a</p>" gives a line break on either
    // side of the a.
    const std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    for (const char* block : {"br", "p", "div", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table", "blockquote"})
        if (bare == block) return true;
    return false;
}

}  // namespace

void HtmlText::endTag(std::string& out) {
    const std::string name = tagName(tag_);
    tag_.clear();
    // While content is skipped, only the matching closing tag has an effect; other tags in there
    // neither break lines nor start another skip.
    if (!skipUntil_.empty()) {
        if (name == "/" + skipUntil_) skipUntil_.clear();
        return;
    }
    if (name == "script" || name == "style") skipUntil_ = name;
    if (endsBlock(name)) out.push_back('\n');
}

void HtmlText::endReference(std::string& out, bool terminated) {
    static const struct { const char* name; char32_t code; } kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
        {"copy", 0xA9}, {"reg", 0xAE}, {"euro", 0x20AC}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
    };
    // Zero stands for "not recognised", so "&#0;" comes out as written, just as an unknown name
    // does.
    char32_t code = 0;
    if (terminated && reference_.size() > 1 && reference_[0] == '#') {
        const bool hex = reference_[1] == 'x' || reference_[1] == 'X';
        const std::string digits = reference_.substr(hex ? 2 : 1);
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // The whole text has to be digits: "#x41" gives 0x41, but "#12ab" stops at the a and is
        // left as written. The range is tested before the cast, since a value cut to 32 bits could
        // pass for another character.
        if (!digits.empty() && end != nullptr && *end == 0) code = value > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(value);
    } else if (terminated) {
        for (const auto& named : kNamed)
            if (reference_ == named.name) code = named.code;
    }
    if (code != 0) {
        appendUtf8(code, out);
    } else {
        // Not a reference after all: the text stands as written.
        out.push_back('&');
        out += reference_;
        if (terminated) out.push_back(';');
    }
    reference_.clear();
}

void HtmlText::feed(const char* bytes, std::size_t size, std::string& out) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        switch (state_) {
        case State::Text:
            // Tested before the skipping, since the tag that ends a script or style has to be
            // noticed inside the skipped content.
            if (c == '<') {
                state_ = State::Tag;
            } else if (!skipUntil_.empty()) {
            } else if (c == '&') {
                state_ = State::Reference;
            } else {
                out.push_back(c);
            }
            break;
        case State::Tag:
            if (c == '>') {
                endTag(out);
                state_ = State::Text;
            } else if (tag_.size() < kMaxTag) {
                tag_.push_back(c);
                // Checked after each character, because a comment may hold '>' and must not end at
                // the first one as a tag does. tag_ is emptied for its second use, counting
                // dashes.
                if (tag_ == "!--") {
                    tag_.clear();
                    state_ = State::Comment;
                }
            }
            break;
        case State::Comment:
            // Only the last two characters matter for finding "-->".
            if (c == '>' && tag_ == "--") state_ = State::Text;
            // Holds at most two dashes, so a longer run such as "--->" still ends the comment, and
            // any other character starts the count again.
            tag_ = c == '-' ? (tag_ == "-" || tag_ == "--" ? std::string("--") : std::string("-")) : std::string();
            if (state_ == State::Text) tag_.clear();
            break;
        case State::Reference:
            if (c == ';') {
                endReference(out, true);
                state_ = State::Text;
            } else if (std::isalnum(static_cast<unsigned char>(c)) || (c == '#' && reference_.empty())) {
                if (reference_.size() < kMaxReference) {
                    reference_.push_back(c);
                } else {
                    // The eleventh character shows that this is no known reference. It is a letter
                    // or digit, so it can go straight to the output.
                    endReference(out, false);
                    out.push_back(c);
                    state_ = State::Text;
                }
            } else {
                endReference(out, false);
                state_ = State::Text;
                // The character may itself open a tag or another reference. At i = 0 the unsigned
                // index wraps round and the loop's ++i brings it back to 0.
                --i;  // the character is read again as text
            }
            break;
        }
    }
}

void HtmlText::finish(std::string& out) {
    // An unfinished reference comes out as written, while an unfinished tag or comment adds
    // nothing.
    if (state_ == State::Reference) endReference(out, false);
    state_ = State::Text;
}

}  // namespace platform::maildir
