// Runs the device host as a child process with a deadline: a host that does not finish in
// time is killed and the run says so, so a hang fails a test instead of stalling the suite.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct GuardedRun {
    bool timedOut = false;
    int exitStatus = -1;  // 128 + signal when the host died of one
    std::string out;
    std::string err;
};

struct GuardOptions {
    std::string input;            // the host's standard input
    int timeoutSeconds = 60;
    bool withoutPrivileges = false;  // run as nobody when the tests run as root
};

GuardedRun runGuardedHost(const std::vector<std::string>& arguments, const GuardOptions& options);

// A line of the host's error output that a sanitizer or a failed script step wrote, or "".
std::string firstFault(const GuardedRun& run);

}  // namespace testing_support
