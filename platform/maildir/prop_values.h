// Properties as the store objects keep them, and their hand-over as MAPI value arrays and
// row sets: each array is one block that MAPIFreeBuffer frees whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/mapi.h"

namespace platform::maildir {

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
// The error value that stands in the place of a property the object does not have.
Property missingProperty(ULONG tag);

// One value per tag, in tag order, taken from `available` (missing ones as errors).
// Returns the block, and whether any value is an error.
SPropValue* buildPropArray(const std::vector<Property>& available, const ULONG* tags, std::size_t count,
                           bool& anyMissing);

// A table: rows of properties, read through a column set from a cursor.
class PropertyTable final : public IMAPITable {
public:
    explicit PropertyTable(std::vector<std::vector<Property>> rows, std::vector<ULONG> columns);
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) override;
    HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) override;

private:
    ~PropertyTable() override = default;
    ULONG references_ = 1;
    std::vector<std::vector<Property>> rows_;
    std::vector<ULONG> columns_;
    std::size_t next_ = 0;
};

}  // namespace platform::maildir
