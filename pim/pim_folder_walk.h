// The walk every personal-information search makes: open a default folder, take its item
// collection and visit the items by position, in collection order.
#pragma once

#include <memory>

#include "pim/pim_session.h"

namespace quarrix {

// Calls visit(position, item) for each item that can be fetched, until visit returns false.
// Nothing is visited without a log-on, a folder or a collection.
template <typename Visit>
void walkPimFolder(int folderId, Visit visit) {
    platform::IPOutlookApp* application = pimApplication();
    if (application == nullptr) return;
    std::unique_ptr<platform::IFolder> folder = application->GetDefaultFolder(folderId);
    if (folder == nullptr) return;
    std::unique_ptr<platform::IPOutlookItemCollection> items = folder->get_Items();
    if (items == nullptr) return;
    const int count = items->get_Count();
    for (int position = 1; position <= count; ++position) {
        std::unique_ptr<platform::IPOutlookItem> item = items->Item(position);
        if (item == nullptr) continue;
        if (!visit(position, *item)) return;
    }
}

}  // namespace quarrix
