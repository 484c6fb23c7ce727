#include "platform/mailstore/mbox_contents_table.h"

#include <cerrno>
#include <utility>

#include "platform/linux/regular_file.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/mailstore/message_file.h"
#include "platform/mailstore/prop_values.h"

namespace platform::mailstore {

MboxContentsTable::MboxContentsTable(const EntryTarget& folder, const std::string& path)
    : message_(folder), row_{binaryProperty(PR_ENTRYID, {})} {
    message_.kind = EntryKind::MboxMessage;
    struct stat info {};
    linux_host::UniqueFd fd = linux_host::openRegularFile(path, &info);
    if (!fd.valid()) {
        // A missing folder holds nothing, and one that is no file --check names; one that cannot
        // be opened is told, never a silent 0.
        if (errno != EINVAL) linux_host::tellUnreadableFolder(path, errno);
        return;
    }
    // At first only as far as headers go; further once a body is asked for (wantWholeFiles).
    listing_ = std::make_shared<MboxListing>(std::move(fd), info, kMessageHeaderReadLimit);
    lendMboxListing(path, listing_);
}

MboxContentsTable::~MboxContentsTable() {
    if (listing_ != nullptr) withdrawMboxListing(*listing_);
}

HRESULT MboxContentsTable::SetColumns(const SPropTagArray* columns, ULONG) { return setTableColumns(columns, columns_); }

HRESULT MboxContentsTable::QueryRows(LONG rowCount, ULONG, SRowSet** rows) {
    if (rows == nullptr || rowCount < 0) return MAPI_E_INVALID_PARAMETER;
    *rows = nullptr;
    const auto wanted = static_cast<std::size_t>(rowCount);
    RowSetPtr set = newRowSet(wanted);
    // Only the last row's message keeps its bytes: the one the caller opens next.
    for (std::size_t i = 0; i < wanted && listing_ != nullptr && !ended_; ++i) {
        if (!listing_->listNext()) {
            ended_ = true;
            break;
        }
        message_.mbox = MboxPosition{listing_->listed.offset, listing_->listed.length, listing_->listed.facts.fingerprint};
        row_[0].bytes = encodeEntryId(message_);
        bool anyMissing = false;
        set->aRow[i].lpProps = buildPropArray(row_, columns_.data(), columns_.size(), anyMissing);
        set->aRow[i].cValues = static_cast<ULONG>(columns_.size());
        set->cRows = static_cast<ULONG>(i + 1);
    }
    *rows = set.release();
    return S_OK;
}

}  // namespace platform::mailstore
