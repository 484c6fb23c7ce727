// "Contact": contacts in whose chosen groups of fields the query occurs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pim/phone_match.h"
#include "pim/pim_item_ref.h"

namespace quarrix {

constexpr int kContactHitRows = 200;

struct ContactHit {
    char16_t firstName[38];
    char16_t lastName[38];
    char16_t nameText[80];
    char16_t company[40];
    char16_t businessPhone[40];
    char16_t email[30];
    char16_t detailText[120];
    PimItemRef item;
};

extern ContactHit contactHits[kContactHitRows];
extern int32_t contactHitCount;

// Fills contactHits from the contacts folder. With matchCase 0 the query comes back
// upper-cased. The walk stops once the table is full.
void searchContacts(char16_t* query);

}  // namespace quarrix
