// The store's own read-only viewer of one item.
#pragma once

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// Hands the item to the display handler when one is set; otherwise shows a modal dialog
// with all the item's fields, when the process has a user interface. False when neither.
bool displayItem(ItemKind kind, const PimRecord& record);

}  // namespace platform::pimstore
