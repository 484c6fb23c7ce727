#include "platform/mailstore/prop_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::mailstore {

Property longProperty(ULONG tag, LONG value) {
    Property p;
    p.tag = tag;
    p.number = value;
    return p;
}

Property timeProperty(ULONG tag, FILETIME value) {
    Property p;
    p.tag = tag;
    p.time = value;
    return p;
}

Property textProperty(ULONG tag, std::u16string value) {
    Property p;
    p.tag = tag;
    p.text = std::move(value);
    return p;
}

Property binaryProperty(ULONG tag, std::string value) {
    Property p;
    p.tag = tag;
    p.bytes = std::move(value);
    return p;
}

namespace {

const Property* findProperty(const std::vector<Property>& available, ULONG tag) {
    for (const Property& p : available)
        if (p.tag == tag) return &p;
    return nullptr;
}

}  // namespace

SPropValue* buildPropArray(const std::vector<Property>& available, const ULONG* tags, std::size_t count,
                           bool& anyMissing) {
    anyMissing = false;
    std::size_t textBytes = 0;
    std::size_t binaryBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Property* found = findProperty(available, tags[i]);
        if (found == nullptr) anyMissing = true;
        else if (propType(found->tag) == PT_UNICODE) textBytes += (found->text.size() + 1) * sizeof(char16_t);
        else if (propType(found->tag) == PT_BINARY) binaryBytes += found->bytes.size();
    }
    // Texts come first after the values so that they keep the alignment of char16_t.
    const std::size_t valueBytes = (count == 0 ? 1 : count) * sizeof(SPropValue);
    auto* block = static_cast<unsigned char*>(std::calloc(1, valueBytes + textBytes + binaryBytes));
    if (block == nullptr) throw std::bad_alloc();
    auto* values = reinterpret_cast<SPropValue*>(block);
    auto* texts = reinterpret_cast<char16_t*>(block + valueBytes);
    unsigned char* binaries = block + valueBytes + textBytes;
    for (std::size_t i = 0; i < count; ++i) {
        SPropValue& v = values[i];
        const Property* found = findProperty(available, tags[i]);
        if (found == nullptr) {
            v.ulPropTag = propTag(PT_ERROR, propId(tags[i]));
            v.Value.err = MAPI_E_NOT_FOUND;
            continue;
        }
        const Property& p = *found;
        v.ulPropTag = p.tag;
        switch (propType(p.tag)) {
        case PT_LONG:
            v.Value.l = p.number;
            break;
        case PT_ERROR:
            v.Value.err = p.number;
            break;
        case PT_SYSTIME:
            v.Value.ft = p.time;
            break;
        case PT_UNICODE:
            std::memcpy(texts, p.text.data(), p.text.size() * sizeof(char16_t));
            texts[p.text.size()] = 0;
            v.Value.lpszW = texts;
            texts += p.text.size() + 1;
            break;
        case PT_BINARY:
            if (!p.bytes.empty()) std::memcpy(binaries, p.bytes.data(), p.bytes.size());
            v.Value.bin.cb = static_cast<ULONG>(p.bytes.size());
            v.Value.bin.lpb = binaries;
            binaries += p.bytes.size();
            break;
        default:
            break;
        }
    }
    return values;
}

PropertyTable::PropertyTable(PropertyRows rows, std::vector<ULONG> columns)
    : rows_(std::make_shared<const PropertyRows>(std::move(rows))), columns_(std::move(columns)) {}

PropertyTable::PropertyTable(std::shared_ptr<const PropertyRows> rows, std::vector<ULONG> columns)
    : rows_(std::move(rows)), columns_(std::move(columns)) {}

HRESULT setTableColumns(const SPropTagArray* asked, std::vector<ULONG>& columns) {
    if (asked == nullptr || (asked->cValues > 0 && asked->aulPropTag == nullptr)) return MAPI_E_INVALID_PARAMETER;
    columns.assign(asked->aulPropTag, asked->aulPropTag + asked->cValues);
    return S_OK;
}

HRESULT PropertyTable::SetColumns(const SPropTagArray* columns, ULONG) { return setTableColumns(columns, columns_); }

RowSetPtr newRowSet(std::size_t rows) {
    RowSetPtr set(static_cast<SRowSet*>(std::calloc(1, sizeof(SRowSet) + (rows == 0 ? 1 : rows) * sizeof(SRow))));
    if (set != nullptr) set->aRow = reinterpret_cast<SRow*>(set.get() + 1);
    return set;
}

HRESULT PropertyTable::QueryRows(LONG rowCount, ULONG, SRowSet** rows) {
    if (rows == nullptr || rowCount < 0) return MAPI_E_INVALID_PARAMETER;
    *rows = nullptr;
    const std::size_t left = rows_->size() - next_;
    const std::size_t taken = std::min<std::size_t>(left, static_cast<std::size_t>(rowCount));
    RowSetPtr set = newRowSet(taken);
    if (set == nullptr) return MAPI_E_CALL_FAILED;
    for (std::size_t i = 0; i < taken; ++i) {
        bool anyMissing = false;
        set->aRow[i].lpProps = buildPropArray((*rows_)[next_ + i], columns_.data(), columns_.size(), anyMissing);
        set->aRow[i].cValues = static_cast<ULONG>(columns_.size());
        set->cRows = static_cast<ULONG>(i + 1);
    }
    next_ += taken;
    *rows = set.release();
    return S_OK;
}

}  // namespace platform::mailstore

namespace platform {

void MAPIFreeBuffer(void* buffer) { std::free(buffer); }

void FreeProws(SRowSet* rows) {
    if (rows == nullptr) return;
    for (ULONG i = 0; i < rows->cRows; ++i) std::free(rows->aRow[i].lpProps);
    std::free(rows);
}

}  // namespace platform
