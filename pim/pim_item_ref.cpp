/*
 * Ties a search hit to its store item by position and identity, and later finds that item again to
 * display it. The position is only a quick first guess; the identity decides.
 */
#include "pim/pim_item_ref.h"

#include "core/fixed_text.h"
#include "pim/pim_session.h"

namespace quarrix {

namespace {

// Cuts the live identity just as recordItemRef cut the stored one, so an identity too long for the
// field still compares equal.
bool hasIdentity(const platform::IPOutlookItem& item, const char16_t* identity) {
    char16_t cut[kPimIdentityUnits];
    copyText(cut, item.identity().c_str());
    return textEquals(cut, identity);
}

}  // namespace

void recordItemRef(PimItemRef& ref, int position, const platform::IPOutlookItem& item) {
    ref.position = position;
    copyText(ref.identity, item.identity().c_str());
}

bool displayPimItem(int folderId, const PimItemRef& ref) {
    platform::IPOutlookApp* application = pimApplication();
    if (application == nullptr) return false;
    std::unique_ptr<platform::IFolder> folder = application->GetDefaultFolder(folderId);
    if (folder == nullptr) return false;
    std::unique_ptr<platform::IPOutlookItemCollection> items = folder->get_Items();
    if (items == nullptr) return false;

    std::unique_ptr<platform::IPOutlookItem> item = items->Item(ref.position);
    if (item != nullptr && hasIdentity(*item, ref.identity)) return item->Display();
    // The item may have moved since the search: one recorded at 5 stands at 4 once an earlier one
    // is deleted.
    const int count = items->get_Count();
    for (int position = 1; position <= count; ++position) {
        item = items->Item(position);
        if (item != nullptr && hasIdentity(*item, ref.identity)) return item->Display();
    }
    return false;
}

}  // namespace quarrix
