// Runs one contact or appointment search over a device folder and prints how many items it
// found, so that it can be timed from outside against other tools.
//
//   quarrix-pim-search contacts|appointments QUERY DEVICE_DIR [--match-case] [--again]
//
// With --again the search runs a second time in the same process, as the program's next
// search would, and only that one is counted; the time of each goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/search_options.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/pim_session.h"
#include "platform/pimstore/pim_store_mount.h"

using namespace quarrix;

int main(int argc, char** argv) {
    bool again = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--match-case") == 0) searchOptions.matchCase = 1;
        else if (std::strcmp(argv[i], "--again") == 0) again = true;
        else argc = 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: quarrix-pim-search contacts|appointments QUERY DEVICE_DIR [--match-case] [--again]\n");
        return 2;
    }
    const std::string device = argv[3];
    platform::mountPimStore({{device + "/contacts"}, {device + "/calendar"}, {device + "/tasks"}});
    pimLogon();
    const bool contacts = std::strcmp(argv[1], "contacts") == 0;
    for (int run = 0; run < (again ? 2 : 1); ++run) {
        char16_t query[30] = {};
        for (std::size_t i = 0; argv[2][i] != 0 && i + 1 < 30; ++i) query[i] = static_cast<unsigned char>(argv[2][i]);
        const auto start = std::chrono::steady_clock::now();
        if (contacts) searchContacts(query);
        else searchAppointments(query);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "search %d: %.3f s\n", run + 1, took.count());
    }
    std::printf("%d\n", contacts ? contactHitCount : appointmentHitCount);
    pimLogoff();
    return 0;
}
