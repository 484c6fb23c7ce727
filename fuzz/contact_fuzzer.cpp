// One contacts file (*.vcf) with the input as its bytes, read through the store.
#include <cstddef>
#include <cstdint>

#include "fuzz/pim_walk.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string root = fuzzing::scratchFolder();
    fuzzing::writeWholeFile(root + "/contacts/input.vcf", data, size);
    fuzzing::readWholePimStore(root + "/contacts", root + "/calendar", root + "/tasks");
    return 0;
}
