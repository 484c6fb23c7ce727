#include "filesearch/all_items_walk.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/page_content.h"
#include "filesearch/walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<WalkHit> walkHits;
char16_t walkQueryCopy[kQueryUnits];

namespace {

class AllItemsStep : public FileStep {
public:
    AllItemsStep(char16_t* query, bool matchCase) : query_(query), matchCase_(matchCase) {}

    bool finished() const override { return walkHits.full(); }

    void visitFile(const char16_t* path, std::size_t prefixLength) override {
        if (walkHits.full()) return;
        const char16_t* name = path + prefixLength;
        const ComparedName compared(name, matchCase_);
        const bool isPage = endsWithSuffix(compared.text(), matchCase_ ? u".htm" : u".HTM");
        const bool nameMatches =
            containsQuery(compared.text(), matchCase_ ? walkQueryCopy : platform::upperInPlace(query_));
        // Every file counts by its name; a help page also by its exact content.
        if (!nameMatches && !(isPage && pageContainsQuery(path, walkQueryCopy))) return;
        WalkHit& hit = walkHits.nextRow();
        copyText(hit.name, name);
        copyText(hit.fullPath, path);
        ++walkHits.addedCount;
    }

private:
    char16_t* query_;
    bool matchCase_;
};

}  // namespace

void searchAllItemsFiles(const char16_t* root, char16_t* query) {
    AllItemsStep step(query, searchOptions.matchCase != 0);
    walkDirectory(root, step);
}

}  // namespace quarrix
