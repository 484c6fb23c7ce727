// "5 User Manual": the manual lies beside the program's own file.
#pragma once

#include <cstddef>

namespace quarrix {

// 263 characters and the terminator.
constexpr std::size_t kUserManualPathUnits = 264;

// The manual's full path, worked out anew at every opening.
extern char16_t userManualPath[kUserManualPathUnits];

// Writes into userManualPath the folder of programFile followed by
// "\Quarrix_user_manual.htm". False, with the path empty, when that does not fit.
bool makeUserManualPath(const char16_t* programFile);

}  // namespace quarrix
