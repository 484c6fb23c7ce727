// The contents table of a folder kept as an mbox file: one row per message that is not
// expunged, in file order, each with its entry id (its place and fingerprint). While it lives
// it lends its listing (mbox_listing.h), so the messages it lists are opened from what it read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mailstore/entry_ids.h"
#include "platform/mailstore/mbox_listing.h"
#include "platform/mailstore/prop_values.h"
#include "platform/mapi.h"

namespace platform::mailstore {

class MboxContentsTable final : public Counted<IMAPITable> {
public:
    // Reads the mbox file at path as far as it goes now: one that grows meanwhile is read up
    // to the length it had. One that cannot be read lists nothing.
    MboxContentsTable(const EntryTarget& folder, const std::string& path);
    HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) override;
    HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) override;

private:
    ~MboxContentsTable() override;

    EntryTarget message_;  // the folder's target, naming each message in turn
    std::vector<ULONG> columns_{PR_ENTRYID};
    std::vector<Property> row_;  // the one property of the row being made
    std::shared_ptr<MboxListing> listing_;  // null when the file cannot be read
    bool ended_ = false;
};

}  // namespace platform::mailstore
