// One message of a Maildir with the input as its bytes, read as the email search and the
// message view read it: every property, the recipient table and the whole body stream. The
// light header reader, wherever it takes the input's header, must read what the full reader
// reads, and the body found in memory by the locator must be GMime's, whenever the locator
// reads the message without leniency and GMime may read it at all; a difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "platform/mailstore/message_store_mount.h"
#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/message_headers.h"
#include "platform/mailtext/plain_headers.h"
#include "platform/mailtext/recursion_guard.h"
#include "platform/mailtext/text_part_locator.h"
#include "platform/owners.h"
#include "tests/mail/mail_fixture.h"

namespace {

bool sameRecipients(const std::vector<platform::mailtext::Recipient>& a,
                    const std::vector<platform::mailtext::Recipient>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].hasName != b[i].hasName || a[i].name != b[i].name ||
            a[i].address != b[i].address)
            return false;
    return true;
}

void checkLightReaderAgrees(std::string_view bytes) {
    using namespace platform::mailtext;
    const std::string_view block = bytes.substr(0, headerBlockSize(bytes));
    MessageHeaders light;
    if (!readPlainHeaders(block, light)) return;
    const MessageHeaders full = readMessageHeadersFully(block);
    if (light.hasSubject != full.hasSubject || light.subject != full.subject || light.hasSender != full.hasSender ||
        light.sender != full.sender || !sameRecipients(light.recipients, full.recipients) ||
        light.hasTime != full.hasTime || light.deliveryTime.ticks != full.deliveryTime.ticks) {
        std::fprintf(stderr, "the light and the full header readers disagree\n");
        std::abort();
    }
}

void compareWithGMime(const uint8_t* data, std::size_t size) {
    using namespace platform::mailtext;
    const std::string message(reinterpret_cast<const char*>(data), size);
    TextPart part;
    const TextPartSearch search = locateTextPart(message, headerBlockSize(message), true, part);
    if (search == TextPartSearch::Unclear || part.lenient || hasRecursionHazard(message)) return;
    const MessageStart file{message, true};
    using platform::IStream;
    using platform::ObjectPtr;
    if (testing_support::streamBytes(ObjectPtr<IStream>(openBodyStream(file, "")), 1023) !=
        testing_support::streamBytes(ObjectPtr<IStream>(openParsedBodyStream(file, "")), 1023))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string mail = [] {
        const std::string folder = fuzzing::scratchFolder() + "/mail";
        platform::mountMessageStores({{"Store", folder + "/Store"}});
        return folder;
    }();
    checkLightReaderAgrees(std::string_view(reinterpret_cast<const char*>(data), size));
    // A new unique name for every input, so nothing read for an earlier input is reused.
    static unsigned long counter = 0;
    const std::string cur = mail + "/Store/cur";
    fuzzing::emptyFolder(cur);
    fuzzing::writeWholeFile(cur + "/" + std::to_string(++counter) + ".fuzz:2,S", data, size);
    testing_support::readAllMessages();
    compareWithGMime(data, size);
    return 0;
}
