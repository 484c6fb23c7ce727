// "Note": notes (".pwi" files) whose name contains the query.
#pragma once

#include "filesearch/hit_table.h"
#include "platform/filesystem.h"

namespace quarrix {

constexpr std::size_t kNoteLabelUnits = 10;
constexpr std::size_t kNoteDateUnits = 40;
constexpr std::size_t kNoteDetailUnits = 100;

struct NoteHit {
    char16_t name[platform::kMaxNameUnits];
    // searchNotes stores "Note" here: four characters and the terminator, within the 10 units.
    char16_t kindLabel[kNoteLabelUnits];
    char16_t fullPath[platform::kMaxPathUnits];
    // searchNotes leaves this and detailText unset; it fills only the name, label and path.
    char16_t dateText[kNoteDateUnits];
    char16_t detailText[kNoteDetailUnits];
};

extern HitTable<NoteHit> noteHits;

void searchNotes(const char16_t* root, char16_t* query);

}  // namespace quarrix
