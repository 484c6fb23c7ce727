// What independent libraries read in the bytes the hand-written message readers read: GMime's
// own transfer decoders and encoders, its encoded-word and date readers, iconv, and libxml2's
// HTML parser. The readers' tests and differential fuzzers hold them to these readings
// (reader_oracles.h); none of them runs a line of the readers themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// GMime's decoders and encoders (GMimeEncoding, the steps its basic filter runs), the whole
// input in one step.
std::string gmimeBase64Decoded(std::string_view encoded);
std::string gmimeBase64Encoded(std::string_view bytes);
std::string gmimeQuotedPrintableDecoded(std::string_view encoded);
std::string gmimeQuotedPrintableEncoded(std::string_view bytes);

// The bytes converted by iconv from a charset (as GMime names it to iconv) to another, the
// whole input in one call. A byte that starts no character of the charset is passed over, as
// GMime's charset filter passes it over, and a sequence cut off by the end is dropped (as GMime
// drops it everywhere); with Unconvertible::Mark each run of such bytes leaves one U+FFFD in
// its place, and with Refuse a byte that is no character fails the conversion. Nothing when
// iconv has no such conversion.
enum class Unconvertible { Skip, Mark, Refuse };
std::optional<std::string> iconvConverted(std::string_view bytes, const std::string& from, const std::string& to,
                                          Unconvertible unconvertible);

// The name GMime hands iconv for a charset (g_mime_charset_iconv_name).
std::string gmimeIconvName(const std::string& charset);

// g_mime_utils_header_decode_text with GMime's default options.
std::string gmimeHeaderText(const std::string& text);

// The Unix time g_mime_utils_header_decode_date reads in a date text; nothing when it reads none.
std::optional<int64_t> gmimeDateSeconds(const std::string& text);

// The text libxml2's HTML parser (recovering from errors, as browsers do) reads in a UTF-8
// document: every text node but those inside script and style, in document order, with
// character references decoded. Comments, processing instructions and tags are no text.
std::string libxml2HtmlText(std::string_view html);
// The code point libxml2's table of named references (HTML 4) gives a name; 0 when the name
// is not in it.
char32_t libxml2NamedReference(const std::string& name);
// The name libxml2's table gives a code point, empty when none.
std::string libxml2ReferenceName(char32_t code);

}  // namespace testing_support
