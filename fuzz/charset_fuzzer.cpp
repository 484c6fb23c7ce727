// Text in a charset read as the body stream reads it, against iconv: the first byte picks the
// charset (or the UTF-8 decoder alone, fed in pieces of a size the second byte gives).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/oracle_check.h"
#include "tests/mail/reader_oracles.h"

namespace {

// What mail is written in, the charsets read without conversion, and one iconv does not know.
const char* const kCharsets[] = {
    "utf-8",        "us-ascii",   "iso-8859-1", "latin1",      "windows-1252", "iso-8859-2", "iso-8859-15",
    "windows-1251", "koi8-r",     "iso-8859-7", "windows-1255", "shift_jis",   "euc-jp",     "iso-2022-jp",
    "gb2312",       "gbk",        "gb18030",    "big5",        "euc-kr",       "utf-16le",   "utf-16",
    "utf-7",        "x-bogus",    "",
};
constexpr std::size_t kCount = sizeof kCharsets / sizeof kCharsets[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[0] % (kCount + 1) == kCount)
        fuzzing::requireAgreement(testing_support::utf8Difference(input, 1 + data[1] % 64));
    else
        fuzzing::requireAgreement(testing_support::bodyCharsetDifference(input, kCharsets[data[0] % (kCount + 1)]));
    return 0;
}
