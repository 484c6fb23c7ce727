/*
 * Collects files in walkHits by name or, for help pages, by content. The walk hands each file to
 * the lambda, which tests the name first, so a page is opened only when its name does not match.
 */
#include "filesearch/all_items_walk.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/page_content.h"
#include "filesearch/table_walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<WalkHit> walkHits;
char16_t walkQueryCopy[kQueryUnits];

void searchAllItemsFiles(const char16_t* root, char16_t* query) {
    const bool matchCase = searchOptions.matchCase != 0;
    walkIntoTable(root, walkHits, matchCase, [&](const WalkedFile& file) {
        const bool isPage = endsWithSuffix(file.compared, matchCase ? u".htm" : u".HTM");
        // With case ignored, query is folded in the caller's buffer; folding it again for the next
        // file changes nothing.
        const bool nameMatches =
            containsQuery(file.compared, matchCase ? walkQueryCopy : platform::upperInPlace(query));
        // Every file counts by its name; a help page also by its exact content.
        if (!nameMatches && !(isPage && pageContainsQuery(file.path, walkQueryCopy))) return;
        addRow(walkHits, file);
    });
}

}  // namespace quarrix
