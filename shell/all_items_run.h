// The "All Items" run: one walk of the file system, then tasks, appointments, contacts and
// email, listed together in sections in that order.
#pragma once

#include <cstdint>

#include "platform/filesystem.h"
#include "shell/result_rows.h"

namespace quarrix {

// A staged row. Its detail holds a walk hit's whole path, which opening the row reads back.
struct ResultRow {
    char16_t name[platform::kMaxNameUnits];
    char16_t detail[platform::kMaxPathUnits];
};

// Room for every hit the five engines can leave: 200 + 100 + 100 + 200 + 200.
constexpr int kCombinedRowCapacity = 800;

struct CombinedRows {
    ResultRow rows[kCombinedRowCapacity];
    int32_t count;
};

// The rows of the last "All Items" run; their texts stay after they are listed.
extern CombinedRows combinedRows;

// The walk hits the last "All Items" run listed: the size of the list's first section.
extern int32_t listedWalkCount;

// Runs the five engines, each with its own copy of the query, and lists their hits.
void runAllItemsSearch(const char16_t* query, ResultRowSink& list);

}  // namespace quarrix
