// Runs one file-system search over a host folder mounted as the device's root and prints how
// many rows it found: the program's own engines, timed from outside against other tools.
//
//   quarrix-search TYPE QUERY FOLDER [--match-case]
//   TYPE: files | help | notes | all
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "filesearch/all_items_walk.h"
#include "filesearch/file_search.h"
#include "filesearch/help_search.h"
#include "filesearch/note_search.h"
#include "platform/posix/device_files.h"

using namespace quarrix;

namespace {

int usage() {
    std::fprintf(stderr, "usage: quarrix-search files|help|notes|all QUERY FOLDER [--match-case]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) return usage();
    const std::string type = argv[1];
    if (argc == 5 && std::strcmp(argv[4], "--match-case") != 0) return usage();
    searchOptions.matchCase = argc == 5 ? 1 : 0;
    platform::mountDeviceFiles(argv[3]);

    char16_t query[kQueryUnits] = {};
    for (std::size_t i = 0; argv[2][i] != 0 && i + 1 < kQueryUnits; ++i) query[i] = static_cast<unsigned char>(argv[2][i]);

    int rows;
    if (type == "files") {
        searchFiles(u"\\", query);
        rows = fileHits.pending();
    } else if (type == "help") {
        copyText(helpQueryCopy, query);
        searchHelpPages(u"\\", query);
        rows = helpHits.pending();
    } else if (type == "notes") {
        searchNotes(u"\\", query);
        rows = noteHits.pending();
    } else if (type == "all") {
        copyText(walkQueryCopy, query);
        searchAllItemsFiles(u"\\", query);
        rows = walkHits.pending();
    } else {
        return usage();
    }
    std::printf("%d\n", rows);
    return 0;
}
