// Runs one email search over a host folder mounted as the device's mail folder (a folder of
// stores, or one store: a Maildir, a folder of mbox files) and prints how many messages it
// found, so that it can be timed from outside against other tools.
//
//   quarrix-mail-search QUERY MAILDIR [--body] [--match-case]
#include <cstdio>
#include <cstring>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "platform/mailstore/message_store_mount.h"

using namespace quarrix;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quarrix-mail-search QUERY MAILDIR [--body] [--match-case]\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--body") == 0) searchOptions.mailContent = 1;
        else if (std::strcmp(argv[i], "--match-case") == 0) searchOptions.matchCase = 1;
        else return 2;
    }
    platform::mountMessageStores(platform::messageStoresIn(argv[2]));
    char16_t query[30] = {};
    for (std::size_t i = 0; argv[1][i] != 0 && i + 1 < 30; ++i) query[i] = static_cast<unsigned char>(argv[1][i]);
    searchMessages(query);
    std::printf("%d\n", messageHitCount);
    releaseMessageHits();
    return 0;
}
