// One message of a Maildir with the input as its bytes, read as the email search and the
// message view read it: every property, the recipient table and the whole body stream.
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch_folder.h"
#include "platform/maildir/message_store_mount.h"
#include "tests/mail/mail_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string mail = [] {
        const std::string folder = fuzzing::scratchFolder() + "/mail";
        platform::mountMessageStores(folder);
        return folder;
    }();
    // A new unique name for every input, so nothing read for an earlier input is reused.
    static unsigned long counter = 0;
    const std::string cur = mail + "/Store/cur";
    fuzzing::emptyFolder(cur);
    fuzzing::writeWholeFile(cur + "/" + std::to_string(++counter) + ".fuzz:2,S", data, size);
    testing_support::readAllMessages();
    return 0;
}
