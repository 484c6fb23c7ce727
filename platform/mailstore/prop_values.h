// Properties as the store objects keep them, and their hand-over as MAPI value arrays and
// row sets: each array is one block that MAPIFreeBuffer frees whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/mailtext/counted.h"
#include "platform/mapi.h"
#include "platform/owners.h"

namespace platform::mailstore {

using mailtext::Counted;

struct Property {
    ULONG tag = 0;
    LONG number = 0;        // PT_LONG, and the error of PT_ERROR
    FILETIME time{};        // PT_SYSTIME
    std::u16string text;    // PT_UNICODE
    std::string bytes;      // PT_BINARY
};

Property longProperty(ULONG tag, LONG value);
Property timeProperty(ULONG tag, FILETIME value);
Property textProperty(ULONG tag, std::u16string value);
Property binaryProperty(ULONG tag, std::string value);
// One value per tag, in tag order, taken from `available` (missing ones as PT_ERROR values).
// Returns the block, and whether any value is an error.
SPropValue* buildPropArray(const std::vector<Property>& available, const ULONG* tags, std::size_t count,
                           bool& anyMissing);

using PropertyRows = std::vector<std::vector<Property>>;

// A row set with room for `rows` rows and none filled in yet (FreeProws frees those filled in
// so far, counted by cRows, whichever way the filling ends).
RowSetPtr newRowSet(std::size_t rows);

// SetColumns of a table: the columns asked for, in their order, into columns.
HRESULT setTableColumns(const SPropTagArray* asked, std::vector<ULONG>& columns);

// A table: rows of properties, read through a column set from a cursor. The rows may be
// shared with the object that keeps them, so opening a table copies nothing.
class PropertyTable final : public Counted<IMAPITable> {
public:
    PropertyTable(PropertyRows rows, std::vector<ULONG> columns);
    PropertyTable(std::shared_ptr<const PropertyRows> rows, std::vector<ULONG> columns);
    HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) override;
    HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) override;

private:
    ~PropertyTable() override = default;
    std::shared_ptr<const PropertyRows> rows_;
    std::vector<ULONG> columns_;
    std::size_t next_ = 0;
};

}  // namespace platform::mailstore
