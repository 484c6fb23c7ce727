// The file part of "All Items": every file whose name contains the query, and every help
// page whose content contains it, whatever the file options say.
#pragma once

#include "filesearch/help_search.h"
#include "filesearch/hit_table.h"
#include "platform/filesystem.h"

namespace quarrix {

struct WalkHit {
    char16_t name[platform::kMaxNameUnits];
    char16_t fullPath[platform::kMaxPathUnits];
};

extern HitTable<WalkHit> walkHits;

// The query as typed, stored by the search run before the walk; never upper-cased.
extern char16_t walkQueryCopy[kQueryUnits];

void searchAllItemsFiles(const char16_t* root, char16_t* query);

}  // namespace quarrix
