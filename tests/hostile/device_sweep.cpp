/*
 * Searches every item type in one host run, then starts a fresh run for each type that listed rows
 * and taps them all. The row counts of the first run decide what the later scripts tap, so the
 * device must list the same rows each time. Faults are collected rather than thrown, and the sweep
 * goes on after one.
 */
#include "tests/hostile/device_sweep.h"

#include <algorithm>

#include "tests/hostile/device_scripts.h"

namespace testing_support {

namespace {

// Adds at most one fault per run, the deadline before the exit status; a run that exits with 0 can
// still have printed a fault. The guard is a copy, so setting its input leaves the caller's
// untouched.
void runStep(const std::string& device, const std::string& what, const std::string& script, GuardOptions guard,
             DeviceSweep& sweep, std::string* out = nullptr) {
    guard.input = script;
    const GuardedRun run = runGuardedHost({"--device", device, "--script", "-"}, guard);
    if (run.timedOut) sweep.faults.push_back(what + ": no end within " + std::to_string(guard.timeoutSeconds) + " s");
    else if (run.exitStatus != 0) sweep.faults.push_back(what + ": exit " + std::to_string(run.exitStatus) + ": " + firstFault(run));
    else if (const std::string fault = firstFault(run); !fault.empty()) sweep.faults.push_back(what + ": " + fault);
    if (out != nullptr) *out = run.out;
}

}  // namespace

DeviceSweep sweepDevice(const std::string& device, const std::string& query, const GuardOptions& guard) {
    DeviceSweep sweep;
    std::string script = widenOptionsLines();
    for (int type = 0; type < kItemTypeCount; ++type) script += searchLines(type, query);
    std::string out;
    runStep(device, "searching every type", script, guard, sweep, &out);
    sweep.rows = rowsPerType(out);
    if (sweep.rows.size() != kItemTypeCount) {
        sweep.faults.push_back("searching every type: " + std::to_string(sweep.rows.size()) + " listings");
        // Missing listings become empty ones, so the indexing by type below stays in range.
        sweep.rows.resize(kItemTypeCount);
    }
    // "All Items" lists the messages last, as many as the email search finds.
    const int messages = static_cast<int>(sweep.rows[kEmail].size());
    for (int type = 0; type < kItemTypeCount; ++type) {
        const int rows = static_cast<int>(sweep.rows[type].size());
        if (rows == 0) continue;
        // With 3 e-mails and 10 rows under "All Items", the last 3 rows are closed as messages;
        // the minimum covers a listing shorter than the e-mail count.
        const int messageRows = type == kEmail ? rows : type == kAllItems ? std::min(messages, rows) : 0;
        runStep(device, "opening the rows of type " + std::to_string(type),
                widenOptionsLines() + searchLines(type, query) + openLines(rows, messageRows), guard, sweep);
    }
    return sweep;
}

}  // namespace testing_support
