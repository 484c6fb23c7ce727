/*
 * Runs the file-system searches over the fixture tree and turns their hits into text rows that
 * tests compare. Each helper cuts the query to the device's length, searches from the root folder
 * and has takeRows empty the matching global hit table. Options and tables outlive a single test,
 * so SetUp puts them back before each one.
 */
#include "tests/filesearch/search_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "filesearch/all_items_walk.h"
#include "filesearch/file_search.h"
#include "filesearch/help_search.h"
#include "filesearch/note_search.h"
#include "platform/posix/device_files.h"
#include "tests/support/text.h"

namespace testing_support {

using namespace quarrix;

namespace {

// A query buffer as the search run hands it over: 30 units, cut at 29.
struct QueryCopy {
    explicit QueryCopy(const std::string& query) { copyText(units, utf16(query).c_str()); }
    char16_t units[kQueryUnits];
};

// Rows are read from index 0 up to pending(), so the table must be marked listed after each
// search; otherwise the next helper call would return these rows again.
template <typename Hit, typename Describe>
std::vector<std::string> takeRows(HitTable<Hit>& table, Describe describe) {
    std::vector<std::string> rows;
    EXPECT_LE(table.pending(), kFileSystemHitRows);
    for (int i = 0; i < table.pending(); ++i) rows.push_back(describe(table.rows[i]));
    table.markListed();
    return rows;
}

}  // namespace

void SearchTest::SetUp() {
    platform::mountDeviceFiles(tree.root());
    searchOptions = startOptions();
    fileHits.markListed();
    helpHits.markListed();
    noteHits.markListed();
    walkHits.markListed();
}

void SearchTest::TearDown() { searchOptions = startOptions(); }

std::vector<std::string> SearchTest::files(const std::string& query) {
    QueryCopy copy(query);
    searchFiles(u"\\", copy.units);
    return takeRows(fileHits, [](const FileHit& h) {
        return utf8(h.name) + " | " + utf8(h.kindLabel) + " | " + utf8(h.fullPath) + (h.allFilesHit ? " | all" : "");
    });
}

std::vector<std::string> SearchTest::helpPages(const std::string& query) {
    QueryCopy copy(query);
    // The query reaches this search both through a global and as an argument, so both are filled
    // from the same cut buffer.
    copyText(helpQueryCopy, copy.units);
    searchHelpPages(u"\\", copy.units);
    return takeRows(helpHits, [](const HelpHit& h) {
        EXPECT_EQ(utf8(h.fullPath), utf8(h.openPath));
        return utf8(h.name) + " | " + utf8(h.fullPath);
    });
}

std::vector<std::string> SearchTest::notes(const std::string& query) {
    QueryCopy copy(query);
    searchNotes(u"\\", copy.units);
    return takeRows(noteHits, [](const NoteHit& h) {
        return utf8(h.name) + " | " + utf8(h.kindLabel) + " | " + utf8(h.fullPath);
    });
}

std::vector<std::string> SearchTest::walk(const std::string& query) {
    QueryCopy copy(query);
    copyText(walkQueryCopy, copy.units);
    searchAllItemsFiles(u"\\", copy.units);
    return takeRows(walkHits, [](const WalkHit& h) { return utf8(h.name) + " | " + utf8(h.fullPath); });
}

// The child answers through its exit status: 0 for true, 1 for false, 3 if the privileges could
// not be dropped. -1 means that fork or the wait failed, or that a signal ended the child. A
// failed EXPECT inside body stays in the child, so body must report by its return value.
int runWithoutPrivileges(bool (*body)(const std::string& root), const std::string& root) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The group changes first, because setgid is refused once the user is no longer root.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        }
        // _exit skips the exit handlers and unflushed output inherited from the test runner.
        _exit(body(root) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
