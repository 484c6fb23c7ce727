// Times an "All Items" search of a whole device against its five parts run one by one in the
// same process: the file walk, tasks, appointments, contacts and email.
//
//   quarrix-all-items DEVICE QUERY [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "filesearch/all_items_walk.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/pim_session.h"
#include "pim/task_search.h"
#include "platform/mailstore/message_store_mount.h"
#include "platform/pimstore/pim_store_mount.h"
#include "platform/posix/device_files.h"
#include "shell/all_items_run.h"

using namespace quarrix;

namespace {

// Counts the rows a search inserts and drops their texts, so a timed run pays nothing for showing
// them.
class CountingSink : public ResultRowSink {
public:
    void insertRow(int, const char16_t*, const char16_t*) override { ++rows; }
    int rows = 0;
};

// Median seconds of runs calls, after one warm-up call.
double medianSeconds(int runs, const std::function<void()>& call) {
    // The first call goes untimed, so costs met only once stay out of the figures.
    call();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Needs runs to be at least 1. Five runs give the third smallest time; with an even count it
    // is the upper of the middle two, so index 2 of 4.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: quarrix-all-items DEVICE QUERY [RUNS]\n");
        return 2;
    }
    const std::string device = argv[1];
    // atoi gives 0 for text that is no number, and max lifts that and negatives to 1, so
    // medianSeconds has a time to pick.
    const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
    platform::mountDeviceFiles(device + "/files");
    platform::mountPimStore({{device + "/contacts"}, {device + "/calendar"}, {device + "/tasks"}});
    platform::mountMessageStores(device + "/mail");
    pimLogon();

    char16_t query[kQueryUnits] = {};
    // Stops one unit early, so the last unit stays zero and ends the text. The cast keeps a byte
    // such as 0xE9 at 0x00E9 where a signed char would widen to 0xFFE9.
    for (std::size_t i = 0; argv[2][i] != 0 && i + 1 < kQueryUnits; ++i) query[i] = static_cast<unsigned char>(argv[2][i]);
    // Wraps an engine so that each run gets its own writable copy of the query, and whatever the
    // engine does to that text cannot reach the next run. The engine is captured by value because
    // the parameter is gone once withCopy returns; query is captured by reference and lives until
    // main ends.
    auto withCopy = [&](auto engine) {
        return [&, engine] {
            char16_t copy[kQueryUnits];
            copyText(copy, query);
            engine(copy);
        };
    };

    struct Part {
        const char* name;
        std::function<void()> run;
    };
    const Part parts[] = {
        {"file walk", withCopy([](char16_t* q) {
             copyText(walkQueryCopy, q);
             searchAllItemsFiles(u"\\", q);
             walkHits.markListed();
         })},
        {"tasks", withCopy([](char16_t* q) { searchTasks(q); })},
        {"appointments", withCopy([](char16_t* q) { searchAppointments(q); })},
        {"contacts", withCopy([](char16_t* q) { searchContacts(q); })},
        {"email", withCopy([](char16_t* q) { searchMessages(q); })},
    };
    double sum = 0;
    for (const Part& part : parts) {
        const double seconds = medianSeconds(runs, part.run);
        sum += seconds;
        std::printf("%-14s %8.3f s\n", part.name, seconds);
    }
    std::printf("%-14s %8.3f s\n", "sum of parts", sum);
    CountingSink sink;
    const double all = medianSeconds(runs, [&] {
        // Reset in each run, so the count printed below is that of the last run and not a total
        // over the warm-up and all runs.
        sink.rows = 0;
        runAllItemsSearch(query, sink);
    });
    // Below 1 the combined search beats its parts: 0.9 s against a sum of 1.2 s prints 0.75.
    std::printf("%-14s %8.3f s  (%d rows, %.2f x the sum)\n", "All Items", all, sink.rows, all / sum);
    releaseMessageHits();
    pimLogoff();
    return 0;
}
