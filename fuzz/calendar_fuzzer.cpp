// One iCalendar file with the input as its bytes, in both the calendar and the tasks folder,
// read through the store: its events as appointments, its to-dos as tasks. Then every event
// and to-do of the file read by the store's reader and by libical: a field they read
// differently is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/pim_walk.h"
#include "fuzz/scratch_folder.h"
#include "tests/oracles/calendar_differential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string root = fuzzing::scratchFolder();
    fuzzing::writeWholeFile(root + "/calendar/input.ics", data, size);
    fuzzing::writeWholeFile(root + "/tasks/input.ics", data, size);
    fuzzing::readWholePimStore(root + "/contacts", root + "/calendar", root + "/tasks");

    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::vector<testing_support::ItemDifference> findings = testing_support::compareCalendarFile(file).findings();
    for (const testing_support::ItemDifference& found : findings) {
        std::fprintf(stderr, "%s %zu: %s: the store reads [%s], libical [%s]\n",
                     found.kind == testing_support::ItemKind::Task ? "to-do" : "event", found.index,
                     found.difference.field.c_str(), found.difference.store.c_str(), found.difference.library.c_str());
    }
    if (!findings.empty()) std::abort();
    return 0;
}
