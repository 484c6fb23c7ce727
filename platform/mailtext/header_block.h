// Where a message's header ends, decided as a tolerant mail reader decides it: the header is
// the run of field lines (each with its continuation lines) at the top of the file; a blank
// line closes it and belongs to it, and the first line that is neither a field nor a
// continuation is where the body starts, unless the header plainly goes on after it (see
// header_block.cpp). A file whose first line is no field has no header and is all body. A
// leading byte order mark and a leading mbox "From " line count as part of the header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::mailtext {

struct HeaderExtent {
    std::size_t fields = 0;  // bytes of the field lines
    std::size_t size = 0;    // bytes of the header, its closing blank line included
    bool closed = false;     // a blank line ends it
};

// Looks at no more than `limit` bytes; a header still open there ends there.
HeaderExtent headerExtent(std::string_view bytes, std::size_t limit);

// A header larger than this is not a real one; a file that is not mail at all costs no more
// than this.
constexpr std::size_t kMostHeaderBytes = 256 * 1024;

// Where the header ends and the body starts (see headerExtent): just past its blank line,
// at the first line that is no header field, 0 for a file with no header at all, or the
// whole of bytes (at most the header limit) when the header runs to their end.
std::size_t headerBlockSize(std::string_view bytes);

// Whether a line (without its line break) opens a header field: a name of printable ASCII
// characters other than the colon, then the colon (old mailers put blanks before it).
bool opensField(std::string_view line);

// The message as the MIME parser must see it to read what a tolerant reader reads: a blank
// line where the header ends without one, and only the first Content-Type and
// Content-Transfer-Encoding of the top-level header (the parser keeps the last). The bytes
// themselves when nothing needs changing; changed bytes are kept in copy.
std::string_view messageForParser(std::string_view bytes, std::string& copy);

// The same for a message read in pieces: the header as the parser must see it, and where in
// bytes (which must hold the whole header) the rest of the message starts; false when the
// bytes can be handed on as they are.
bool headerForParser(std::string_view bytes, std::string& header, std::size_t& rest);

}  // namespace platform::mailtext
