/*
 * Gathers help pages in helpHits: the walk offers each file, the suffix test drops other kinds,
 * then the name and, failing that, the content is matched. Ignoring case affects the name alone,
 * since content is compared exactly with helpQueryCopy.
 */
#include "filesearch/help_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/page_content.h"
#include "filesearch/table_walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<HelpHit> helpHits;
char16_t helpQueryCopy[kQueryUnits];

void searchHelpPages(const char16_t* root, char16_t* query) {
    const bool matchCase = searchOptions.matchCase != 0;
    walkIntoTable(root, helpHits, matchCase, [&](const WalkedFile& file) {
        // The compared name is already upper-cased when case is ignored, so Page.Htm arrives as
        // PAGE.HTM.
        if (!endsWithSuffix(file.compared, matchCase ? u".htm" : u".HTM")) return;
        const bool nameMatches =
            containsQuery(file.compared, matchCase ? helpQueryCopy : platform::upperInPlace(query));
        // The content is read only when the name alone does not decide.
        if (!nameMatches && !pageContainsQuery(file.path, helpQueryCopy)) return;
        if (HelpHit* hit = addRow(helpHits, file)) copyText(hit->openPath, file.path);
    });
}

}  // namespace quarrix
