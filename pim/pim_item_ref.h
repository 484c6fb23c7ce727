// What a hit keeps of the item it was found in, so that opening the row shows that very item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pim.h"

namespace quarrix {

constexpr std::size_t kPimIdentityUnits = 256;

struct PimItemRef {
    int32_t position;                       // 1-based, in the collection the search walked
    char16_t identity[kPimIdentityUnits];   // the item's identity, cut at the field's width
};

void recordItemRef(PimItemRef& ref, int position, const platform::IPOutlookItem& item);

// Finds the item again in the default folder and has the store display it: the item at the
// recorded position when it still has the recorded identity, else the first item that has
// it. An item that is gone shows nothing. False when nothing was displayed.
bool displayPimItem(int folderId, const PimItemRef& ref);

}  // namespace quarrix
