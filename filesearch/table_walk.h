// The walk of a file-system search that lists its hits in a hit table: every file is offered
// with its name as the search compares it, until the table is full.
#pragma once

#include <cstddef>

#include "core/fixed_text.h"
#include "filesearch/hit_table.h"
#include "filesearch/walk.h"
#include "platform/filesystem.h"
#include "platform/text_case.h"

namespace quarrix {

// A file the walk meets. Every pointer stays valid only during the visit.
struct WalkedFile {
    const char16_t* path;  // the whole device path
    const char16_t* name;  // the name within it
    // The name as the search compares it with its query: itself when case matters, else
    // upper-cased (the query is folded the same way).
    const char16_t* compared;
};

// Adds a row for `file` with its name and path, for the search to fill in the rest; null,
// and nothing added, when the table is full.
template <typename Hit>
Hit* addRow(HitTable<Hit>& table, const WalkedFile& file) {
    if (table.full()) return nullptr;
    Hit& hit = table.nextRow();
    copyText(hit.name, file.name);
    copyText(hit.fullPath, file.path);
    ++table.addedCount;
    return &hit;
}

// Walks the tree from root and calls visit(const WalkedFile&) for each file while `table`
// has room; the walk stops once it is full.
template <typename Hit, typename Visit>
void walkIntoTable(const char16_t* root, HitTable<Hit>& table, bool matchCase, Visit visit) {
    class Step final : public FileStep {
    public:
        Step(HitTable<Hit>& table, bool matchCase, Visit& visit) : table_(table), matchCase_(matchCase), visit_(visit) {}

        bool finished() const override { return table_.full(); }

        void visitFile(const char16_t* path, std::size_t prefixLength) override {
            if (table_.full()) return;
            const char16_t* name = path + prefixLength;
            if (matchCase_) {
                visit_(WalkedFile{path, name, name});
                return;
            }
            // A name field, so a name the walk delivers always fits.
            char16_t folded[platform::kMaxNameUnits];
            copyText(folded, name);
            visit_(WalkedFile{path, name, platform::upperInPlace(folded)});
        }

    private:
        HitTable<Hit>& table_;
        bool matchCase_;
        Visit& visit_;
    };
    Step step(table, matchCase, visit);
    walkDirectory(root, step);
}

}  // namespace quarrix
