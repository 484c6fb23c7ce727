// How the device host prints texts: the quoting of automation output and the hand-offs
// that a script run prints instead of launching.
#pragma once

#include <string>
#include <string_view>

namespace device {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16; an invalid byte becomes U+FFFD.
std::u16string toUtf16(std::string_view text);

// The text with '"' and '\' escaped by '\', a tab as \t, a line break as \n and every other
// control character (C0, DEL, C1) as \xHH for each of its bytes: one line that holds no column
// separator and nothing a terminal acts on, and from which the text can be read back.
std::string escaped(std::u16string_view text);
std::string escaped(std::string_view utf8);

// The escaped text in double quotes.
std::string quoted(std::u16string_view text);
std::string quoted(std::string_view utf8);

// shell-execute VERB "FILE" "PARAMETERS"
void printShellExecute(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters);
// display KIND "UID"
void printDisplay(std::string_view kind, std::string_view uidUtf8);

}  // namespace device
