// One iCalendar file with the input as its bytes, in both the calendar and the tasks folder,
// read through the store: its events as appointments, its to-dos as tasks.
#include <cstddef>
#include <cstdint>

#include "fuzz/pim_walk.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string root = fuzzing::scratchFolder();
    fuzzing::writeWholeFile(root + "/calendar/input.ics", data, size);
    fuzzing::writeWholeFile(root + "/tasks/input.ics", data, size);
    fuzzing::readWholePimStore(root + "/contacts", root + "/calendar", root + "/tasks");
    return 0;
}
