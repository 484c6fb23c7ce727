// The readable text of HTML, fed in pieces of UTF-8, tokenized as the HTML standard (and so a
// browser) reads it: "<" opens a tag only before an ASCII letter, "/", "!" or "?" (else it is
// text, as in "if qty < 50" or "We <3 you"); tags with every attribute (quoted values holding
// ">" included), comments, bogus comments ("<!x>", "<?x>", "</ x>"), scripts and styles
// dropped; character references decoded (every named reference of HTML with its semicolon,
// numeric ones with or without it, as browsers read them); line breaks where blocks end.
#pragma once

#include <cstddef>
#include <string>

namespace platform::mailtext {

class HtmlText {
public:
    void feed(const char* bytes, std::size_t size, std::string& out);
    void finish(std::string& out);

private:
    enum class State {
        Text,                // text, or the content of a script or style being skipped
        TagOpen,             // after "<"
        EndTagOpen,          // after "</"
        TagName,
        BeforeAttribute,     // also after a quoted value and after "/"
        AttributeName,
        AfterAttributeName,
        BeforeValue,
        QuotedValue,
        UnquotedValue,
        MarkupOpen,          // after "<!"
        MarkupDash,          // after "<!-"
        Comment,             // after "<!--", up to "-->"
        BogusComment,        // up to the next ">"
        RawLessThan,         // "<" in a script or style
        RawEndTagName,       // "</" in a script or style, matching its name
        Reference,           // after "&"
    };

    // Whether the character is taken; false when it is to be read again in the new state.
    bool step(char c, std::string& out);
    bool tagStep(char c, std::string& out);
    void endTag(std::string& out);
    void endReference(std::string& out, bool terminated);

    State state_ = State::Text;
    std::string tagName_;    // lower case, "/" first for an end tag (bounded)
    char quote_ = 0;         // the quote of the attribute value being read
    int dashes_ = 0;         // dashes just read in a comment (3: "--!")
    std::string reference_;  // the text after "&" (bounded; of a numeric one, "#" or "#x")
    char32_t number_ = 0;    // a numeric reference's value so far
    bool digits_ = false;    // whether it has any digit
    std::string skipUntil_;  // "script" or "style" while their content is skipped
    std::size_t matched_ = 0;  // characters of skipUntil_ matched after "</"
};

}  // namespace platform::mailtext
