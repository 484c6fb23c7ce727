// An mbox file marks where a message starts with a line beginning "From ", so a body line that
// began so was written with a '>' before it, and one that began with '>'s and "From " with one
// '>' more. Reading the body back takes one '>' from every such line (">From " becomes "From ",
// ">>From " becomes ">From "). A view that ends within the '>'s and "From " of a line cannot
// tell yet; those bytes wait for the next piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::mailtext {

// Undoes the quoting in place in size bytes that start at a line start. Returns the new size.
std::size_t undoFromQuoting(char* text, std::size_t size);
// The same for one piece of a longer text, whose first byte starts a line when lineStart says
// so. Unless the piece is the last, a line start at its end that it cannot decide is left as it
// is, and undecided is where it now starts (else the new size).
std::size_t undoFromQuoting(char* text, std::size_t size, bool lineStart, bool last, std::size_t& undecided);

// Whether the text holds a line (at its start or after a line break) that the quoting changes.
bool holdsQuotedFromLine(std::string_view text);

// The same over a text handed over in pieces, the first at a line start.
class FromUnquoting {
public:
    // The piece unquoted, behind any bytes held back from the piece before; a line start still
    // undecided at its end is held back (until finish, for the last piece). Valid until the
    // next call.
    std::string_view feed(std::string_view piece);
    std::string_view finish();
    // Whether any line has lost a '>' so far.
    bool undidAny() const { return undidAny_; }

private:
    std::string_view unquote(std::string_view piece, bool last);

    std::string text_;            // the bytes handed out last, then those held back
    std::size_t handedOut_ = 0;
    bool lineStart_ = true;       // the next piece starts a line, when nothing is held back
    bool undidAny_ = false;
};

}  // namespace platform::mailtext
