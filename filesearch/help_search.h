// "Help": help pages (".htm" files) whose name or raw content contains the query.
#pragma once

#include "filesearch/hit_table.h"
#include "platform/filesystem.h"

namespace quarrix {

constexpr std::size_t kQueryUnits = 30;
constexpr std::size_t kHelpDateUnits = 40;
constexpr std::size_t kHelpDetailUnits = platform::kMaxPathUnits + 3 + kHelpDateUnits;

struct HelpHit {
    char16_t name[platform::kMaxNameUnits];
    char16_t fullPath[platform::kMaxPathUnits];
    char16_t openPath[platform::kMaxPathUnits];
    char16_t dateText[kHelpDateUnits];
    char16_t detailText[kHelpDetailUnits];
};

extern HitTable<HelpHit> helpHits;

// The query as typed, stored by the search run before the search; never upper-cased.
extern char16_t helpQueryCopy[kQueryUnits];

void searchHelpPages(const char16_t* root, char16_t* query);

}  // namespace quarrix
