#include "shell/help_note_rows.h"

#include "core/fixed_text.h"
#include "filesearch/help_search.h"
#include "filesearch/note_search.h"
#include "shell/file_texts.h"

namespace quarrix {

void runHelpSearch(char16_t* query, ResultRowSink& rows) {
    copyText(helpQueryCopy, query);
    searchHelpPages(u"\\", query);
    listHelpHits(rows);
}

void listHelpHits(ResultRowSink& rows) {
    const int count = helpHits.pending();
    for (int i = 0; i < count; ++i) {
        HelpHit& hit = helpHits.rows[i];
        listedFileTexts(hit.openPath, hit.dateText, kHelpDateUnits, nullptr, 0);
        joinTexts(hit.detailText, kDetailSeparator, {hit.fullPath, hit.dateText});
        rows.insertRow(i, hit.name, hit.detailText);
        emptyText(hit.name);
        emptyText(hit.fullPath);
        emptyText(hit.dateText);
        emptyText(hit.detailText);
    }
    helpHits.markListed();
}

void runNoteSearch(char16_t* query, ResultRowSink& rows) {
    searchNotes(u"\\", query);
    listNoteHits(rows);
}

void listNoteHits(ResultRowSink& rows) {
    const int count = noteHits.pending();
    for (int i = 0; i < count; ++i) {
        NoteHit& hit = noteHits.rows[i];
        listedFileTexts(hit.fullPath, hit.dateText, kNoteDateUnits, nullptr, 0);
        joinTexts(hit.detailText, kDetailSeparator, {hit.kindLabel, hit.dateText});
        rows.insertRow(i, hit.name, hit.detailText);
        emptyText(hit.name);
        emptyText(hit.kindLabel);
        emptyText(hit.dateText);
        emptyText(hit.detailText);
    }
    noteHits.markListed();
}

}  // namespace quarrix
