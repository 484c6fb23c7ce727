// The device directory the host tests run on: a small file system with fixed times.
#pragma once

#include <string>

namespace testing_support {

// Built once for the test program, removed when it ends.
const std::string& fixtureDevice();

}  // namespace testing_support
