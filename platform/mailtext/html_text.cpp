#include "platform/mailtext/html_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/linux/utf.h"
#include "platform/mailtext/html_entities.h"

namespace platform::mailtext {

namespace {

constexpr std::size_t kMaxTag = 64;
// The longest name of a reference ("CounterClockwiseContourIntegral") and then some.
constexpr std::size_t kMaxReference = 32;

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

// A character reference to nothing (NUL, a surrogate, a value past U+10FFFF) reads as
// U+FFFD, as a browser shows it.
void appendUtf8(char32_t code, std::string& out) {
    if (code == 0 || code > 0x10FFFF || linux_host::isSurrogate(code)) code = linux_host::kReplacementCharacter;
    linux_host::appendUtf8(out, code);
}

// The lower-case element name of a tag text ("/P class=x" -> "/p").
std::string tagName(const std::string& tag) {
    std::string name;
    for (char c : tag) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '>' || (c == '/' && !name.empty())) break;
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}

bool endsBlock(const std::string& name) {
    const std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    for (const char* block : {"br", "p", "div", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table", "blockquote"})
        if (bare == block) return true;
    return false;
}

}  // namespace

void HtmlText::endTag(std::string& out) {
    const std::string name = tagName(tag_);
    tag_.clear();
    if (!skipUntil_.empty()) {
        if (name == "/" + skipUntil_) skipUntil_.clear();
        return;
    }
    if (name == "script" || name == "style") skipUntil_ = name;
    if (endsBlock(name)) out.push_back('\n');
}

void HtmlText::endReference(std::string& out, bool terminated) {
    char32_t code = 0;
    char32_t second = 0;
    bool known = false;
    if (terminated && reference_.size() > 1 && reference_[0] == '#') {
        const bool hex = reference_[1] == 'x' || reference_[1] == 'X';
        const std::string digits = reference_.substr(hex ? 2 : 1);
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (!digits.empty() && end != nullptr && *end == 0 && std::isxdigit(static_cast<unsigned char>(digits[0]))) {
            known = true;
            if (value >= 0x80 && value <= 0x9F) code = kWindows1252High[value - 0x80];
            else code = value > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(value);
        }
    } else if (terminated) {
        if (const HtmlEntity* entity = namedReference(reference_)) {
            known = true;
            code = entity->first;
            second = entity->second;
        }
    }
    if (known) {
        appendUtf8(code, out);
        if (second != 0) appendUtf8(second, out);
    } else {
        // Not a reference after all: the text stands as written.
        out.push_back('&');
        out += reference_;
        if (terminated) out.push_back(';');
    }
    reference_.clear();
}

void HtmlText::tagCharacter(char c, std::string& out) {
    if (quote_ != 0) {
        // Inside a quoted attribute value nothing ends the tag but the closing quote.
        if (c == quote_) quote_ = 0;
        return;
    }
    if (c == '>') {
        endTag(out);
        state_ = State::Text;
        return;
    }
    if ((c == '"' || c == '\'') && afterEquals_) {
        quote_ = c;
        afterEquals_ = false;
        return;
    }
    if (c == '=') afterEquals_ = true;
    else if (!std::isspace(static_cast<unsigned char>(c))) afterEquals_ = false;
    if (!skipUntil_.empty() && tag_.empty() && c != '/') {
        // Inside a script or a style only its end tag is a tag.
        state_ = State::Text;
        return;
    }
    if (tag_.size() < kMaxTag) {
        tag_.push_back(c);
        if (tag_ == "!--") {
            tag_.clear();
            state_ = State::Comment;
        }
    }
}

void HtmlText::feed(const char* bytes, std::size_t size, std::string& out) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        switch (state_) {
        case State::Text:
            if (c == '<') {
                state_ = State::Tag;
                quote_ = 0;
                afterEquals_ = false;
            } else if (!skipUntil_.empty()) {
            } else if (c == '&') {
                state_ = State::Reference;
            } else {
                out.push_back(c);
            }
            break;
        case State::Tag:
            tagCharacter(c, out);
            break;
        case State::Comment:
            // Only the last two characters matter for finding "-->".
            if (c == '>' && tag_ == "--") state_ = State::Text;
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
                    endReference(out, false);
                    out.push_back(c);
                    state_ = State::Text;
                }
            } else {
                endReference(out, false);
                state_ = State::Text;
                --i;  // the character is read again as text
            }
            break;
        }
    }
}

void HtmlText::finish(std::string& out) {
    if (state_ == State::Reference) endReference(out, false);
    state_ = State::Text;
}

}  // namespace platform::mailtext
