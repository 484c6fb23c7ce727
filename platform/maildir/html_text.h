// The readable text of HTML, fed in pieces of UTF-8: tags, comments, scripts and styles
// dropped, character references decoded, line breaks where blocks end.
#pragma once

#include <cstddef>
#include <string>

namespace platform::maildir {

class HtmlText {
public:
    void feed(const char* bytes, std::size_t size, std::string& out);
    void finish(std::string& out);

private:
    enum class State { Text, Tag, Comment, Reference };
    void endTag(std::string& out);
    void endReference(std::string& out, bool terminated);

    State state_ = State::Text;
    std::string tag_;        // the text between < and > (bounded)
    std::string reference_;  // the text after & (bounded)
    std::string skipUntil_;  // "script" or "style" while their content is skipped
};

}  // namespace platform::maildir
