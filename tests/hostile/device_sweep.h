// Every item type searched and every listed row opened on one device, one host run per step
// so that a hang or a crash names the type it happened in.
#pragma once

#include <string>
#include <vector>

#include "tests/support/guarded_host.h"

namespace testing_support {

using testing_support::firstFault;
using testing_support::GuardedRun;
using testing_support::GuardOptions;
using testing_support::runGuardedHost;

struct DeviceSweep {
    std::vector<std::vector<std::string>> rows;  // per item type, as listed
    std::vector<std::string> faults;             // one line per run that hung, crashed or failed
};

// Widens every option, then searches each item type for `query` and opens each of its rows.
DeviceSweep sweepDevice(const std::string& device, const std::string& query, const GuardOptions& guard = {});

}  // namespace testing_support
