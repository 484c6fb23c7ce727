#include "filesearch/note_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<NoteHit> noteHits;

namespace {

class NoteSearchStep : public FileStep {
public:
    NoteSearchStep(char16_t* query, bool matchCase) : query_(query), matchCase_(matchCase) {}

    bool finished() const override { return noteHits.full(); }

    void visitFile(const char16_t* path, std::size_t prefixLength) override {
        if (noteHits.full()) return;
        const char16_t* name = path + prefixLength;
        const ComparedName compared(name, matchCase_);
        if (!endsWithSuffix(compared.text(), matchCase_ ? u".pwi" : u".PWI")) return;
        if (!containsQuery(compared.text(), matchCase_ ? query_ : platform::upperInPlace(query_))) return;
        NoteHit& hit = noteHits.nextRow();
        copyText(hit.name, name);
        copyText(hit.kindLabel, u"Note");
        copyText(hit.fullPath, path);
        ++noteHits.addedCount;
    }

private:
    char16_t* query_;
    bool matchCase_;
};

}  // namespace

void searchNotes(const char16_t* root, char16_t* query) {
    NoteSearchStep step(query, searchOptions.matchCase != 0);
    walkDirectory(root, step);
}

}  // namespace quarrix
