// The texts of header fields as a reader shows them: folds read as one space, encoded words
// (RFC 2047) decoded, raw eight-bit text taken as UTF-8 or, failing that, as ISO-8859-1.
// Every reader of subjects and display names goes through here, so that the light reader,
// the full reader and the address parser cannot disagree on what a header says.
#pragma once

#include <string>
#include <string_view>

namespace platform::mailtext {

// The UTF-8 text of an unfolded value. Adjacent encoded words are one text: the blanks
// between them are dropped and the bytes of words in the same charset are joined before
// they are converted, so a character split across two words comes out whole.
std::string decodedHeaderText(std::string_view unfolded);

// An unfolded address list made ready for the address parser: every run of encoded words
// replaced by one UTF-8 word of its decoded text (the parser's own decoding of adjacent
// words loses text), and a mailbox written as words followed by a bare address (Jane Roe
// jane@example.org, which the parser drops) given the angle brackets it lacks.
std::string addressListForParser(std::string_view unfolded);

}  // namespace platform::mailtext
