// The hand-written base64 and quoted-printable decoders against GMime's, both ways round: the
// input decoded by both (first byte: which decoder, and the size of the pieces the reader is
// fed), and the input encoded by GMime and decoded by the reader, which must give it back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/oracle_check.h"
#include "tests/mail/reader_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t piece = 1 + (data[0] >> 2) * 37 % 4099;  // 1 byte to 4 KB
    using namespace testing_support;
    switch (data[0] & 3) {
    case 0: fuzzing::requireAgreement(base64Difference(input, piece)); break;
    case 1: fuzzing::requireAgreement(base64RoundTripDifference(input, piece)); break;
    case 2: fuzzing::requireAgreement(quotedPrintableDifference(input, piece)); break;
    case 3: fuzzing::requireAgreement(quotedPrintableRoundTripDifference(input, piece)); break;
    }
    return 0;
}
