// "Tasks": tasks whose subject or (when chosen) notes hold the query.
#pragma once

#include <cstdint>

#include "pim/pim_item_ref.h"

namespace quarrix {

constexpr int kTaskHitRows = 100;

struct TaskHit {
    char16_t subject[50];
    char16_t kindLabel[20];
    char16_t dateText[50];
    char16_t detailText[80];
    PimItemRef item;
};

extern TaskHit taskHits[kTaskHitRows];
extern int32_t taskHitCount;

// Fills taskHits from the tasks folder. With matchCase 0 the query comes back upper-cased.
void searchTasks(char16_t* query);

}  // namespace quarrix
