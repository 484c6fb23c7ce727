/*
 * Lists notes in noteHits by name alone, without opening them.
 */
#include "filesearch/note_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/table_walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<NoteHit> noteHits;

void searchNotes(const char16_t* root, char16_t* query) {
    const bool matchCase = searchOptions.matchCase != 0;
    walkIntoTable(root, noteHits, matchCase, [&](const WalkedFile& file) {
        if (!endsWithSuffix(file.compared, matchCase ? u".pwi" : u".PWI")) return;
        // Reached only for notes, so with case ignored the caller's query is upper-cased once the
        // first note is met, and stays as typed if there is none.
        if (!containsQuery(file.compared, matchCase ? query : platform::upperInPlace(query))) return;
        if (NoteHit* hit = addRow(noteHits, file)) copyText(hit->kindLabel, u"Note");
    });
}

}  // namespace quarrix
