// An HTML body's text as the reader takes it (fed in pieces of a size the first byte gives)
// and as libxml2's HTML parser reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/oracle_check.h"
#include "tests/mail/reader_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzing::requireAgreement(testing_support::htmlTextDifference(html, 1 + data[0] * 17 % 8192));
    return 0;
}
