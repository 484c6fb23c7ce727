// The readable text of HTML, fed in pieces of UTF-8: tags (with every attribute, quoted
// values holding ">" included), comments, scripts and styles dropped, character references
// decoded (every named reference of HTML, and numeric ones as browsers read them), line
// breaks where blocks end.
#pragma once

#include <cstddef>
#include <string>

namespace platform::mailtext {

class HtmlText {
public:
    void feed(const char* bytes, std::size_t size, std::string& out);
    void finish(std::string& out);

private:
    enum class State { Text, Tag, Comment, Reference };
    void endTag(std::string& out);
    void endReference(std::string& out, bool terminated);
    void tagCharacter(char c, std::string& out);

    State state_ = State::Text;
    std::string tag_;        // the text between < and > (bounded)
    char quote_ = 0;         // the quote of the attribute value being read, else 0
    bool afterEquals_ = false;
    std::string reference_;  // the text after & (bounded)
    std::string skipUntil_;  // "script" or "style" while their content is skipped
};

}  // namespace platform::mailtext
