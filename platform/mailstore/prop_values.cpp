#include "platform/mailstore/prop_values.h"

#include <algorithm>
#include <cstddef>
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

// The value arrays and row sets handed out are given back (MAPIFreeBuffer, FreeProws) as soon
// as the caller has read them, several for every message a search reads, and most are small.
// Each thread keeps a few small blocks given back for the next ones it hands out, so that a
// search allocates none for each message. Every block starts with a header saying whether it
// is one of the small ones; what follows the header is what the caller sees.
constexpr std::size_t kSmallBlock = 512;  // bytes after the header
constexpr std::size_t kKeptBlocks = 16;
// Under AddressSanitizer nothing is kept, so that a block used after it was given back is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

struct alignas(std::max_align_t) BlockHeader {
    bool small;
};

// Trivially destructible, so that it can be used until the thread itself ends; the thread's
// KeptBlocksRelease frees what it holds and closes it first.
struct KeptBlocks {
    BlockHeader* blocks[kKeptBlocks];
    std::size_t count;
    bool closed;
};

thread_local KeptBlocks keptBlocks{};

struct KeptBlocksRelease {
    ~KeptBlocksRelease() {
        while (keptBlocks.count > 0) std::free(keptBlocks.blocks[--keptBlocks.count]);
        keptBlocks.closed = true;
    }
};

thread_local KeptBlocksRelease keptBlocksRelease;

// A block of `size` zero bytes.
void* allocateBlock(std::size_t size) {
    BlockHeader* header = nullptr;
    if (size <= kSmallBlock) {
        header = keptBlocks.count > 0 ? keptBlocks.blocks[--keptBlocks.count]
                                      : static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + kSmallBlock));
        if (header == nullptr) throw std::bad_alloc();
        std::memset(header + 1, 0, size);
        header->small = true;
    } else {
        header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
        if (header == nullptr) throw std::bad_alloc();
        header->small = false;
    }
    return header + 1;
}

void freeBlock(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (kKeepBlocks && header->small && !keptBlocks.closed && keptBlocks.count < kKeptBlocks) {
        static_cast<void>(&keptBlocksRelease);  // made on the thread's first keeping, to free them at its end
        keptBlocks.blocks[keptBlocks.count++] = header;
        return;
    }
    std::free(header);
}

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
    auto* block = static_cast<unsigned char*>(allocateBlock(valueBytes + textBytes + binaryBytes));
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
    RowSetPtr set(static_cast<SRowSet*>(allocateBlock(sizeof(SRowSet) + (rows == 0 ? 1 : rows) * sizeof(SRow))));
    set->aRow = reinterpret_cast<SRow*>(set.get() + 1);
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

void MAPIFreeBuffer(void* buffer) { mailstore::freeBlock(buffer); }

void FreeProws(SRowSet* rows) {
    if (rows == nullptr) return;
    for (ULONG i = 0; i < rows->cRows; ++i) mailstore::freeBlock(rows->aRow[i].lpProps);
    mailstore::freeBlock(rows);
}

}  // namespace platform
