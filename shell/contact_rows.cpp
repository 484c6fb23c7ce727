/*
 * Turns the hits of the last contact search into rows and opens one on request. Both joined texts
 * must be built before their sources are emptied; the item stays, since opening needs it.
 */
#include "shell/contact_rows.h"

#include "core/fixed_text.h"
#include "pim/contact_search.h"

namespace quarrix {

void listContactHits(ResultRowSink& sink, int firstPosition) {
    for (int i = 0; i < contactHitCount; ++i) {
        ContactHit& hit = contactHits[i];
        joinTexts(hit.nameText, u",", {hit.lastName, hit.firstName});
        joinTexts(hit.detailText, kDetailSeparator, {hit.company, hit.email, hit.businessPhone});
        sink.insertRow(firstPosition + i, hit.nameText, hit.detailText);
        emptyText(hit.firstName);
        emptyText(hit.lastName);
        emptyText(hit.nameText);
        emptyText(hit.company);
        emptyText(hit.businessPhone);
        emptyText(hit.email);
        emptyText(hit.detailText);
    }
}

// The index counts from 0 within the contacts, whatever row the section started at.
void openContactHit(int index) {
    if (index < 0 || index >= contactHitCount) return;
    displayPimItem(platform::olFolderContacts, contactHits[index].item);
}

}  // namespace quarrix
