// A header's text (encoded words, charsets, eight-bit bytes) decoded by the reader of
// subjects and names and by g_mime_utils_header_decode_text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/oracle_check.h"
#include "tests/mail/reader_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;  // longer says nothing more, and the oracle's patterns are slow
    fuzzing::requireAgreement(
        testing_support::headerTextDifference(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
