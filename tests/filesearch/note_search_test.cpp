/*
 * Checks which files the note search lists and how many rows one search may give, with each result
 * taken as text rows through the fixture.
 */
#include "filesearch/note_search.h"

#include "core/search_options.h"
#include "tests/filesearch/search_fixture.h"

using namespace quarrix;
using Rows = std::vector<std::string>;

namespace {

class NoteSearch : public testing_support::SearchTest {};

TEST_F(NoteSearch, NamesOfPwiFilesOnly) {
    tree.file("My Documents/Meeting.PWI", "meeting notes");
    tree.file("My Documents/meeting.txt");
    tree.file("My Documents/notes.pwi/inside.pwi");  // a folder with a note's name
    const std::string meeting = "Meeting.PWI | Note | \\My Documents\\Meeting.PWI";
    const std::string inside = "inside.pwi | Note | \\My Documents\\notes.pwi\\inside.pwi";
    struct Case {
        int32_t matchCase;
        const char* query;
        Rows expected;
    };
    // File names are matched, not folders or content: "notes" finds nothing, though it stands in a
    // folder name and in Meeting.PWI's text. With matchCase 1 even the exact "Meeting" lists no
    // row for the file ending in capitals, while "pwi" still lists inside.pwi.
    const Case cases[] = {
        {0, "meet", {meeting}}, {1, "meet", {}},   {1, "Meeting", {}},          {0, "notes", {}},
        {0, "pwi", {meeting, inside}},             {1, "pwi", {inside}},        {0, "txt", {}},
    };
    for (const Case& c : cases) {
        searchOptions.matchCase = c.matchCase;
        EXPECT_EQ(notes(c.query), c.expected) << c.query << " matchCase " << c.matchCase;
    }
}

TEST_F(NoteSearch, TwoHundredNotesAtMost) {
    // Names run from 1000 to 1200, one file over the limit; the last is still found when the query
    // narrows to it.
    for (int i = 0; i < 201; ++i) tree.file("n/" + std::to_string(1000 + i) + ".pwi");
    EXPECT_EQ(notes("pwi").size(), 200u);
    EXPECT_EQ(notes("1200"), Rows{"1200.pwi | Note | \\n\\1200.pwi"});
}

}  // namespace
