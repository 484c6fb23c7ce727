// "File Name": files whose names contain the query, of the kinds the file options select.
#pragma once

#include <cstdint>

#include "filesearch/hit_table.h"
#include "platform/filesystem.h"

namespace quarrix {

constexpr std::size_t kFileDateUnits = 50;
constexpr std::size_t kFileSizeUnits = 20;
// A label holds a kind's name, or a whole path for an all-files hit.
constexpr std::size_t kFileLabelUnits = platform::kMaxPathUnits;
// label, "   ", date, "   ", size, " byte"
constexpr std::size_t kFileDetailUnits = kFileLabelUnits + 3 + kFileDateUnits + 3 + kFileSizeUnits + 5;

struct FileHit {
    char16_t name[platform::kMaxNameUnits];
    char16_t kindLabel[kFileLabelUnits];
    char16_t fullPath[platform::kMaxPathUnits];
    char16_t dateText[kFileDateUnits];
    char16_t sizeText[kFileSizeUnits];
    char16_t detailText[kFileDetailUnits];
    int32_t allFilesHit;
};

extern HitTable<FileHit> fileHits;

// Walks the tree from root and adds a row per matching file and category. With matchCase 0
// the query (and customTypeText) come back upper-cased; with fileAllFiles 1 the other six
// category options are cleared.
void searchFiles(const char16_t* root, char16_t* query);

}  // namespace quarrix
