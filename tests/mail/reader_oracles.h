// Each hand-written message reader held to an independent library (library_readings.h) on one
// input: "" when both read it alike, else what differs. The only differences allowed are named
// below, each with its reason; they are taken out before the comparison (the library is given
// the input in the form the reader reads on purpose, or the input is set aside), never by
// looking at what the reader made of it. The differential fuzzers and the oracle tests call
// these; the tests show every named difference with its hand-worked reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// Base64Decoder fed in pieces of `piece` bytes and finished, against GMime's decoder.
// Named: data that ends inside a quartet, without its padding, keeps the whole bytes of that
// quartet (GMime 3.2 drops them, losing the last one or two bytes of a cut-off body): GMime
// is given the data with the padding it lacks.
std::string base64Difference(std::string_view encoded, std::size_t piece);
// GMime encodes the bytes; Base64Decoder must give them back.
std::string base64RoundTripDifference(std::string_view bytes, std::size_t piece);

// QuotedPrintableDecoder fed in pieces, against GMime's decoder; no named difference.
std::string quotedPrintableDifference(std::string_view encoded, std::size_t piece);
// GMime encodes the bytes; QuotedPrintableDecoder must give them back.
std::string quotedPrintableRoundTripDifference(std::string_view bytes, std::size_t piece);

// Utf8Decoder fed in pieces, against iconv's UTF-8. Named: each run of bytes that is no
// character shows as U+FFFD; how many U+FFFD stand for one run is not compared (one per
// sequence read to its length here, as the search needs only to see where text is missing).
std::string utf8Difference(std::string_view bytes, std::size_t piece);

// A text/plain body in `charset` read through the body stream, against iconv from that
// charset (GMime's charset filter runs iconv, a byte that is no character passed over).
// Named: US-ASCII, and a charset iconv does not know, are read as UTF-8 (so that the
// eight-bit text such parts often hold is not lost), and UTF-8 marks what is no character as
// utf8Difference says.
std::string bodyCharsetDifference(std::string_view bytes, const std::string& charset);

// decodedHeaderText against g_mime_utils_header_decode_text. Named:
// - GMime 3.2 decodes a run of adjacent B words as one base64 stream, so the padding of one
//   word ends the whole run ("Good morning" comes out "Good"), and carries a Q escape cut at
//   a word's end into the next word: each word is decoded on its own here, as RFC 2047 says.
//   GMime is given every encoded word written as Q escapes of its own bytes (the bytes GMime
//   reads in the word alone); a Q word that ends in a cut escape sets the input aside.
// - Words in UTF-8 or US-ASCII, and bytes that are no text in their charset (an unknown
//   charset, eight-bit bytes in a header's plain text), are read as UTF-8 when they are valid
//   UTF-8, else as ISO-8859-1, so that nothing is lost; GMime writes '?' for them, drops them,
//   or guesses word by word. GMime is given such bytes in that reading.
// - A NUL in a word's bytes is dropped here (the text goes on after it); GMime writes '?'
//   for it in UTF-8 and ends its text there in any other charset: the input is set aside.
// - "=?" ... "?=" with a blank or a question mark inside is no encoded word (RFC 2047 allows
//   neither, and reading one would let a stray "=?" swallow the text after it): GMime reads
//   one; the input is set aside.
std::string headerTextDifference(std::string_view text);

// headerDateTime against g_mime_utils_header_decode_date. Named, the forms the reader reads on
// purpose because GMime misreads them: a twelve-hour time with AM or PM (GMime drops the PM),
// a zone written straight after the time ("18:09:22-0400"), a zone with a colon ("-04:00")
// and a zone of three digits ("-600", hours and minutes): GMime is given the date with those
// written in the standard form. And GMime reads text without a date as the Unix epoch: that
// reading counts only where the text says 1970.
std::string dateDifference(const std::string& text);

// HtmlText fed in pieces, against the text of libxml2's HTML parser; blanks and line breaks
// are not compared (the reader ends blocks with line breaks, the parser keeps the source's).
// Named, where the reader reads as browsers do (the HTML standard) and libxml2 2.9 does not,
// the input is set aside:
// - "<!" that opens neither a comment nor a DOCTYPE ("<![CDATA[", "<!x>") is a bogus
//   comment, dropped up to its ">"; libxml2 shows it as text;
// - "</" not followed by a letter: "</>" is dropped and "</ x>" is a bogus comment; libxml2
//   drops only the "</";
// - numeric references to no character or to a control character (U+FFFD), and to 128-159
//   (the Windows-1252 characters); "&#" without digits stays as written: libxml2 drops them;
// - the names HTML5 added to HTML 4's (&check;, &AMP;), which libxml2's table lacks, and the
//   two it gave other characters (&lang; and &rang; are U+27E8 and U+27E9, no longer the
//   deprecated U+2329 and U+232A);
// - a self-closing <script/> or <style/> opens a script or style all the same; libxml2
//   closes it;
// - a tag or attribute name runs to a blank, "/", ">" (or "=" for an attribute), whatever it
//   holds; libxml2 ends it at the first character other than a letter, digit, ":", "-", "_"
//   or "." (or after 100 characters), and passes over the rest up to the next blank or ">" (as it does after a "/"
//   that does not end the tag): where such a tag holds a quote ("<p &="x>y">",
//   "<b<i a='>'>", "<p t/x="a>b">"), the two see different quoted values, and where it
//   holds a "<" ("<b:c<d>e"), libxml2 loses the text after it;
// - a DOCTYPE inside the body (where libxml2's input always has it) is dropped; libxml2
//   drops it too, but then reads an end tag straight after it, or cut off by the end, as text;
// - an end tag's attributes are read as a start tag's, a quoted ">" not ending it; libxml2
//   ends an end tag at its first ">";
// - a tag's name runs to a blank, "/" or ">" ("<script]x>" is no script); libxml2 ends it
//   at the first character other than a letter, digit, ":", "-", "_" or "." (a script to
//   it): the input is set aside where that makes a script or style of it; and inside a
//   script, "</script" followed by more ("</scripts>", "</script_") is script text, where
//   libxml2 leaves the script, as it does, reading the script as text, at "</script/";
// - inside a script or style, "</" and another name is text; libxml2 takes it for an end tag
//   at times, swallowing the script's own;
// - a style's content is its text up to "</style", whatever it holds; libxml2 ends a style
//   at a tag that comes straight after the style's own (<body>, </head>);
// - "<?" is a bogus comment too, up to its ">" or the end; libxml2 reads a processing
//   instruction there, and where none begins (no name after "<?", no ">") it drops only
//   the "<?".
// And libxml2 drops a "<" that opens no tag at the very start of a document, and after
// </body> or </html>: it is given the document as the content of a body already open, and
// a document with such a "<" after </body> or </html> is set aside.
// Input that is not UTF-8 text libxml2 reads as such (invalid UTF-8, control characters) is
// set aside too.
std::string htmlTextDifference(std::string_view html, std::size_t piece);

}  // namespace testing_support
