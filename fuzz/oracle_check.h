// A difference between a hand-written reader and its library (tests/mail/reader_oracles.h)
// ends the run with the difference on the error output, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline void requireAgreement(const std::string& difference) {
    if (difference.empty()) return;
    std::fprintf(stderr, "%s\n", difference.c_str());
    std::abort();
}

}  // namespace fuzzing
