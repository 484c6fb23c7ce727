#include "filesearch/help_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/page_content.h"
#include "filesearch/walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<HelpHit> helpHits;
char16_t helpQueryCopy[kQueryUnits];

namespace {

class HelpSearchStep : public FileStep {
public:
    HelpSearchStep(char16_t* query, bool matchCase) : query_(query), matchCase_(matchCase) {}

    bool finished() const override { return helpHits.full(); }

    void visitFile(const char16_t* path, std::size_t prefixLength) override {
        if (helpHits.full()) return;
        const char16_t* name = path + prefixLength;
        const ComparedName compared(name, matchCase_);
        if (!endsWithSuffix(compared.text(), matchCase_ ? u".htm" : u".HTM")) return;
        const bool nameMatches =
            containsQuery(compared.text(), matchCase_ ? helpQueryCopy : platform::upperInPlace(query_));
        // The content is read only when the name alone does not decide.
        if (!nameMatches && !pageContainsQuery(path, helpQueryCopy)) return;
        HelpHit& hit = helpHits.nextRow();
        copyText(hit.name, name);
        copyText(hit.fullPath, path);
        copyText(hit.openPath, path);
        ++helpHits.addedCount;
    }

private:
    char16_t* query_;
    bool matchCase_;
};

}  // namespace

void searchHelpPages(const char16_t* root, char16_t* query) {
    HelpSearchStep step(query, searchOptions.matchCase != 0);
    walkDirectory(root, step);
}

}  // namespace quarrix
