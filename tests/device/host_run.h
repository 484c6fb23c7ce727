// Runs the device host as a child process and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct HostRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs the quarrix executable with the arguments, feeding input on its standard input.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& input = "");

std::string readFile(const std::string& path);

}  // namespace testing_support
