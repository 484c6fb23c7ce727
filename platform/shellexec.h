// Starting programs and opening documents through the device's shell, and the program's own
// file.
#pragma once

#include <cstddef>

#include "platform/ui.h"

namespace platform {

constexpr int kShowNormal = 1;

// Opens file with verb, handing it the parameter text. Returns whether it was started.
bool shellExecute(Window owner, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                  const char16_t* directory, int show);

// The full device path of the program's own file, written into out (width units, the
// terminator included, cut to fit). Returns the units written.
std::size_t moduleFileName(char16_t* out, std::size_t width);

}  // namespace platform
