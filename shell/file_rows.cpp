#include "shell/file_rows.h"

#include "core/fixed_text.h"
#include "filesearch/file_search.h"
#include "shell/file_texts.h"

namespace quarrix {

namespace {

void composeDetail(FileHit& hit) {
    joinTexts(hit.detailText, kDetailSeparator, {hit.kindLabel, hit.dateText, hit.sizeText});
    // An all-files hit shows its path alone, and a file that could not be opened has no
    // size: no size, so no unit.
    if (hit.allFilesHit != 1 && hit.sizeText[0] != 0) appendText(hit.detailText, u" byte");
}

}  // namespace

void runFileNameSearch(char16_t* query, ResultRowSink& rows) {
    searchFiles(u"\\", query);
    listFileHits(rows);
}

void listFileHits(ResultRowSink& rows) {
    const int count = fileHits.pending();
    for (int i = 0; i < count; ++i) {
        FileHit& hit = fileHits.rows[i];
        if (hit.allFilesHit == 1) {
            emptyText(hit.dateText);
            emptyText(hit.sizeText);
        } else {
            listedFileTexts(hit.fullPath, hit.dateText, kFileDateUnits, hit.sizeText, kFileSizeUnits);
        }
        composeDetail(hit);
        rows.insertRow(i, hit.name, hit.detailText);
        emptyText(hit.name);
        emptyText(hit.kindLabel);
        emptyText(hit.dateText);
        emptyText(hit.sizeText);
        emptyText(hit.detailText);
    }
    fileHits.markListed();
}

}  // namespace quarrix
