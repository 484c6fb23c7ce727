// The email search: every store but "SMS", five folders each, every message tested in the
// fields the email options select, with the delivery-day filter.
#pragma once

#include "platform/mapi.h"

namespace quarrix {

// Fills messageHits and the time texts of messageDetails with this search's hits, in store,
// folder and delivery order. The query (1 to 29 units) is upper-cased in place unless
// matchCase is set.
void searchMessages(char16_t* query);

// The search of one folder; frees folderEntryId, the value array holding the folder's id.
void searchFolder(platform::IMsgStore* store, platform::SPropValue* folderEntryId, char16_t* query);

}  // namespace quarrix
