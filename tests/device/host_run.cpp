/*
 * Gives the device tests a small front to the guarded runner, keeping just the exit status and the
 * two output texts, and reads files for comparing with them.
 */
#include "tests/device/host_run.h"

#include <fstream>
#include <sstream>

#include "tests/support/guarded_host.h"

namespace testing_support {

HostRun runHost(const std::vector<std::string>& arguments, const std::string& input) {
    testing_support::GuardOptions options;
    options.input = input;
    const testing_support::GuardedRun run = testing_support::runGuardedHost(arguments, options);
    return HostRun{run.exitStatus, run.out, run.err};
}

// Binary mode keeps the bytes as stored, so comparisons are exact; a file that cannot be opened
// reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace testing_support
