// A Date or Received stamp read by the reader of dates and by g_mime_utils_header_decode_date.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/oracle_check.h"
#include "tests/mail/reader_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 256) return 0;  // a date is short; the oracle's patterns are slow on long text
    fuzzing::requireAgreement(testing_support::dateDifference(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
