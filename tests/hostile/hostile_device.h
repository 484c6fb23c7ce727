// A device directory built to trip a reader: link cycles, FIFOs and sockets with searched
// names, unreadable folders and files, names that are not UTF-8 or hold a backslash, a
// folder chain deeper than any path buffer, a 4 GiB sparse help page, broken and huge
// messages, and contacts and calendars cut in the middle. Every name that a search should
// reach holds the word "hostile".
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/fixture_tree.h"

namespace testing_support {

class HostileDevice {
public:
    HostileDevice();
    ~HostileDevice();
    HostileDevice(const HostileDevice&) = delete;
    HostileDevice& operator=(const HostileDevice&) = delete;

    const std::string& root() const { return tree_.root(); }
    // The folder below files/ that the churn changes while it runs; snapshots leave it out.
    static constexpr const char* kChurnFolder = "files/churn";

    // While started, a thread keeps growing one help page and creating and removing others
    // in the churn folder, so a walk meets files that grow or vanish under it.
    void startChurn();
    void stopChurn();

private:
    void buildFiles() const;
    void buildDeepChain() const;
    void buildPim() const;
    void buildMail() const;

    testing_support::FixtureTree tree_;
    std::atomic<bool> churning_{false};
    std::thread churn_;
};

}  // namespace testing_support
