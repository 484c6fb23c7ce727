#include "platform/mailtext/html_text.h"

#include <algorithm>
#include <string_view>

#include "platform/linux/ascii_text.h"
#include "platform/linux/utf.h"
#include "platform/mailtext/html_entities.h"

namespace platform::mailtext {

namespace {

using linux_host::hexDigitValue;
using linux_host::lowerAscii;

constexpr std::size_t kMaxTag = 64;
// The longest name of a reference ("CounterClockwiseContourIntegral") and then some.
constexpr std::size_t kMaxReference = 32;
// Past the last code point: a larger number reads as no character all the same.
constexpr char32_t kBeyondUnicode = 0x110000;

// Browsers read the numeric references 128 to 159 as the Windows-1252 characters at those
// places, as mail written on Windows means them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

constexpr bool entitiesSorted() {
    for (std::size_t i = 1; i < std::size(kHtmlEntities); ++i)
        if (!(kHtmlEntities[i - 1].name < kHtmlEntities[i].name)) return false;
    return true;
}
static_assert(entitiesSorted(), "the references are looked up by a binary search");

const HtmlEntity* namedReference(std::string_view name) {
    const auto* end = std::end(kHtmlEntities);
    const auto* found = std::lower_bound(std::begin(kHtmlEntities), end, name,
                                         [](const HtmlEntity& entity, std::string_view key) { return entity.name < key; });
    return found != end && found->name == name ? found : nullptr;
}

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlphanumeric(char c) { return isLetter(c) || isDigit(c); }
// The blanks that end a tag's name or an attribute.
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A character reference to nothing (NUL, a surrogate, a value past U+10FFFF) reads as
// U+FFFD, as a browser shows it.
void appendUtf8(char32_t code, std::string& out) {
    if (code == 0 || code > 0x10FFFF || linux_host::isSurrogate(code)) code = linux_host::kReplacementCharacter;
    linux_host::appendUtf8(out, code);
}

bool endsBlock(std::string_view name) {
    if (!name.empty() && name[0] == '/') name.remove_prefix(1);
    for (std::string_view block : {"br", "p", "div", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table", "blockquote"})
        if (name == block) return true;
    return false;
}

}  // namespace

void HtmlText::endTag(std::string& out) {
    state_ = State::Text;
    if (!skipUntil_.empty()) {
        // Only the script's or style's own end tag is read as a tag inside it.
        if (tagName_.size() == skipUntil_.size() + 1 && tagName_.ends_with(skipUntil_)) skipUntil_.clear();
        return;
    }
    // A script or style written as if it closed itself ("<script/>") opens one all the same.
    if (tagName_ == "script" || tagName_ == "style") skipUntil_ = tagName_;
    if (endsBlock(tagName_)) out.push_back('\n');
}

void HtmlText::endReference(std::string& out, bool terminated) {
    state_ = State::Text;
    if (reference_[0] == '#' && digits_) {
        if (number_ >= 0x80 && number_ <= 0x9F) appendUtf8(kWindows1252High[number_ - 0x80], out);
        else appendUtf8(number_, out);
        return;
    }
    if (terminated && reference_[0] != '#') {
        if (const HtmlEntity* entity = namedReference(reference_)) {
            appendUtf8(entity->first, out);
            if (entity->second != 0) appendUtf8(entity->second, out);
            return;
        }
    }
    // Not a reference after all: the text stands as written.
    out.push_back('&');
    out += reference_;
    if (terminated) out.push_back(';');
}

bool HtmlText::tagStep(char c, std::string& out) {
    const bool space = isSpace(c);
    switch (state_) {
    case State::TagName:
        if (space || c == '/') state_ = State::BeforeAttribute;
        else if (c == '>') endTag(out);
        else if (tagName_.size() < kMaxTag) tagName_.push_back(lowerAscii(c));
        return true;
    case State::BeforeAttribute:
        if (c == '>') endTag(out);
        else if (!space && c != '/') state_ = State::AttributeName;  // "=" here begins a name, not a value
        return true;
    case State::AttributeName:
    case State::AfterAttributeName:
        if (c == '>') endTag(out);
        else if (c == '=') state_ = State::BeforeValue;
        else if (c == '/') state_ = State::BeforeAttribute;
        else if (space) state_ = State::AfterAttributeName;
        else state_ = State::AttributeName;
        return true;
    case State::BeforeValue:
        // Only here does a quote open a value, which then runs to the same quote.
        if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::QuotedValue;
        } else if (c == '>') {
            endTag(out);
        } else if (!space) {
            state_ = State::UnquotedValue;
        }
        return true;
    case State::QuotedValue:
        if (c == quote_) state_ = State::BeforeAttribute;
        return true;
    case State::UnquotedValue:
        if (c == '>') endTag(out);
        else if (space) state_ = State::BeforeAttribute;
        return true;
    default:
        return true;
    }
}

bool HtmlText::step(char c, std::string& out) {
    switch (state_) {
    case State::Text:
        if (c == '<') {
            state_ = skipUntil_.empty() ? State::TagOpen : State::RawLessThan;
        } else if (skipUntil_.empty()) {
            if (c == '&') {
                state_ = State::Reference;
                reference_.clear();
                number_ = 0;
                digits_ = false;
            } else {
                out.push_back(c);
            }
        }
        return true;
    case State::TagOpen:
        if (isLetter(c)) {
            tagName_.clear();
            state_ = State::TagName;
            return false;
        }
        if (c == '/') state_ = State::EndTagOpen;
        else if (c == '!') state_ = State::MarkupOpen;
        else if (c == '?') state_ = State::BogusComment;
        else {
            // "if qty < 50", "We <3 you": no tag, the "<" is text.
            out.push_back('<');
            state_ = State::Text;
            return false;
        }
        return true;
    case State::EndTagOpen:
        if (isLetter(c)) {
            tagName_.assign(1, '/');  // the same as = "/", which GCC 12 takes for an overlapping copy (-Wrestrict)
            state_ = State::TagName;
            return false;
        }
        state_ = c == '>' ? State::Text : State::BogusComment;  // "</>" is nothing at all
        return true;
    case State::MarkupOpen:
    case State::MarkupDash:
        if (c == '-') {
            state_ = state_ == State::MarkupOpen ? State::MarkupDash : State::Comment;
            dashes_ = 0;
            return true;
        }
        state_ = State::BogusComment;  // a DOCTYPE too
        return false;
    case State::Comment:
        // It ends at "-->" or at "--!>"; dashes_ is 3 after "--!".
        if (c == '>' && dashes_ >= 2) state_ = State::Text;
        else if (c == '!' && dashes_ == 2) dashes_ = 3;
        else dashes_ = c == '-' ? (dashes_ == 3 ? 1 : std::min(dashes_ + 1, 2)) : 0;
        return true;
    case State::BogusComment:
        if (c == '>') state_ = State::Text;
        return true;
    case State::RawLessThan:
        if (c == '/') {
            state_ = State::RawEndTagName;
            matched_ = 0;
            return true;
        }
        state_ = State::Text;
        return false;
    case State::RawEndTagName:
        if (matched_ < skipUntil_.size() && lowerAscii(c) == skipUntil_[matched_]) {
            ++matched_;
            return true;
        }
        if (matched_ == skipUntil_.size() && (isSpace(c) || c == '/' || c == '>')) {
            tagName_ = "/" + skipUntil_;
            state_ = State::BeforeAttribute;
        } else {
            state_ = State::Text;  // "</scripts" or "</b": more of the script
        }
        return false;
    case State::Reference:
        if (reference_.empty()) {
            if (c == '#' || isAlphanumeric(c)) {
                reference_.push_back(c);
                return true;
            }
            out.push_back('&');
            state_ = State::Text;
            return false;
        }
        if (reference_[0] == '#') {
            if (reference_.size() == 1 && !digits_ && (c == 'x' || c == 'X')) {
                reference_.push_back(c);
                return true;
            }
            const bool hex = reference_.size() == 2;
            if (hex ? hexDigitValue(c) >= 0 : isDigit(c)) {
                number_ = std::min<char32_t>(number_ * (hex ? 16 : 10) + static_cast<char32_t>(hexDigitValue(c)),
                                             kBeyondUnicode);
                digits_ = true;
                return true;
            }
        } else if (isAlphanumeric(c) && reference_.size() < kMaxReference) {
            reference_.push_back(c);
            return true;
        }
        // The reference ends here; a semicolon is its own, anything else is read again as text.
        endReference(out, c == ';');
        return c == ';';
    default:
        return tagStep(c, out);
    }
}

void HtmlText::feed(const char* bytes, std::size_t size, std::string& out) {
    for (std::size_t i = 0; i < size; ++i)
        while (!step(bytes[i], out)) {
        }
}

void HtmlText::finish(std::string& out) {
    if (state_ == State::TagOpen) out.push_back('<');
    if (state_ == State::EndTagOpen) out += "</";
    if (state_ == State::Reference) {
        if (reference_.empty()) out.push_back('&');
        else endReference(out, false);
    }
    *this = HtmlText();
}

}  // namespace platform::mailtext
