// The device's message stores, reached through MAPI-shaped operations: sessions, the stores
// table, stores and folders opened by entry id, contents and recipient tables, properties and
// the body as a byte stream. Every object is reference counted and given back with Release;
// value arrays and row sets are freed with MAPIFreeBuffer and FreeProws. An object stays
// usable after the session, store or folder it was opened through has been released, so a
// message found by a search can be read later. Read only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/time.h"

namespace platform {

using HRESULT = int32_t;
using ULONG = uint32_t;
using LONG = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT MAPI_E_CALL_FAILED = static_cast<HRESULT>(0x80004005);
constexpr HRESULT MAPI_E_NO_SUPPORT = static_cast<HRESULT>(0x80040102);
constexpr HRESULT MAPI_E_NOT_FOUND = static_cast<HRESULT>(0x8004010F);
constexpr HRESULT MAPI_E_INVALID_PARAMETER = static_cast<HRESULT>(0x80070057);
constexpr HRESULT MAPI_E_NOT_INITIALIZED = static_cast<HRESULT>(0x80040605);
constexpr HRESULT MAPI_E_INVALID_ENTRYID = static_cast<HRESULT>(0x80040107);
// GetProps succeeded but some values came back as errors in their places.
constexpr HRESULT MAPI_W_ERRORS_RETURNED = 0x00040380;

constexpr bool succeeded(HRESULT result) { return result >= 0; }

// Flags.
constexpr ULONG MAPI_UNICODE = 0x80000000;
constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;

// Object types that OpenEntry reports.
constexpr ULONG MAPI_STORE = 1;
constexpr ULONG MAPI_FOLDER = 3;
constexpr ULONG MAPI_MESSAGE = 5;

// Property types and tags: the low 16 bits of a tag are its type, the high 16 bits its id.
constexpr ULONG PT_LONG = 0x0003;
constexpr ULONG PT_ERROR = 0x000A;
constexpr ULONG PT_UNICODE = 0x001F;
constexpr ULONG PT_SYSTIME = 0x0040;
constexpr ULONG PT_BINARY = 0x0102;

constexpr ULONG propType(ULONG tag) { return tag & 0xFFFF; }
constexpr ULONG propId(ULONG tag) { return tag >> 16; }
constexpr ULONG propTag(ULONG type, ULONG id) { return (id << 16) | type; }

constexpr ULONG PR_ENTRYID = 0x0FFF0102;
constexpr ULONG PR_DISPLAY_NAME_W = 0x3001001F;
constexpr ULONG PR_CE_IPM_INBOX_ENTRYID = 0x81060102;
constexpr ULONG PR_IPM_OUTBOX_ENTRYID = 0x35E20102;
constexpr ULONG PR_CE_IPM_DRAFTS_ENTRYID = 0x81040102;
constexpr ULONG PR_IPM_SENTMAIL_ENTRYID = 0x35E40102;
constexpr ULONG PR_IPM_WASTEBASKET_ENTRYID = 0x35E30102;
constexpr ULONG PR_SUBJECT_W = 0x0037001F;
constexpr ULONG PR_MESSAGE_DELIVERY_TIME = 0x0E060040;
constexpr ULONG PR_SENDER_EMAIL_ADDRESS_W = 0x0C1F001F;
constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
constexpr ULONG PR_EMAIL_ADDRESS_W = 0x3003001F;
constexpr ULONG PR_RECIPIENT_TYPE = 0x0C150003;
constexpr ULONG PR_BODY_W = 0x1000001F;

// PR_MESSAGE_FLAGS bits.
constexpr ULONG MSGFLAG_READ = 0x0001;
constexpr ULONG MSGFLAG_UNSENT = 0x0008;
constexpr ULONG MSGFLAG_FROMME = 0x0020;

// PR_RECIPIENT_TYPE values.
constexpr LONG MAPI_TO = 1;
constexpr LONG MAPI_CC = 2;
constexpr LONG MAPI_BCC = 3;

struct SBinary {
    ULONG cb;
    uint8_t* lpb;
};

union PropValue {
    LONG l;
    FILETIME ft;
    char16_t* lpszW;  // zero-terminated UTF-16
    SBinary bin;
    HRESULT err;      // the value of a PT_ERROR property
};

struct SPropValue {
    ULONG ulPropTag;
    ULONG dwAlignPad;
    PropValue Value;
};

struct SPropTagArray {
    ULONG cValues;
    const ULONG* aulPropTag;
};

struct SRow {
    ULONG ulAdrEntryPad;
    ULONG cValues;
    SPropValue* lpProps;
};

// A row set with as many rows as the caller asked for at most; cRows may be 0 at the end.
struct SRowSet {
    ULONG cRows;
    SRow* aRow;
};

// Interfaces that OpenProperty can be asked for.
enum class InterfaceId { IStream };

class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IStream : public IUnknown {
public:
    // Reads up to cb bytes; *pcbRead (when given) receives the count read, fewer than asked
    // only at the end of the stream.
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
};

class IMAPITable : public IUnknown {
public:
    virtual HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) = 0;
    // Hands out up to rowCount rows from the current position in *rows (free with
    // FreeProws); 0 rows at the end.
    virtual HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) = 0;
};

class IMAPIProp : public IUnknown {
public:
    // One value per asked tag, in tag order, in *props (free with MAPIFreeBuffer). A missing
    // property comes back as a PT_ERROR value in its place, with MAPI_W_ERRORS_RETURNED.
    virtual HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count, SPropValue** props) = 0;
    virtual HRESULT OpenProperty(ULONG tag, InterfaceId interface, ULONG interfaceOptions, ULONG flags,
                                 IUnknown** out) = 0;
};

class IMessage : public IMAPIProp {
public:
    // One row per recipient: PR_RECIPIENT_TYPE, PR_DISPLAY_NAME_W, PR_EMAIL_ADDRESS_W.
    virtual HRESULT GetRecipientTable(ULONG flags, IMAPITable** table) = 0;
};

class IMAPIFolder : public IMAPIProp {
public:
    virtual HRESULT GetContentsTable(ULONG flags, IMAPITable** table) = 0;
};

class IMsgStore : public IMAPIProp {
public:
    // Opens a folder of this store; *objectType is MAPI_FOLDER and *out an IMAPIFolder.
    virtual HRESULT OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG flags, ULONG* objectType,
                              IUnknown** out) = 0;
};

class IMAPISession : public IUnknown {
public:
    virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT OpenMsgStore(uintptr_t uiParam, ULONG cbEntryId, const uint8_t* entryId, ULONG flags,
                                 IMsgStore** store) = 0;
    // Opens a message by entry id; *objectType is MAPI_MESSAGE and *out an IMessage.
    virtual HRESULT OpenEntry(ULONG cbEntryId, const uint8_t* entryId, ULONG flags, ULONG* objectType,
                              IUnknown** out) = 0;
    virtual HRESULT Logoff(uintptr_t uiParam, ULONG flags, ULONG reserved) = 0;
};

HRESULT MAPIInitialize(void* init);
void MAPIUninitialize();
HRESULT MAPILogonEx(uintptr_t uiParam, const char16_t* profileName, const char16_t* password, ULONG flags,
                    IMAPISession** session);
void MAPIFreeBuffer(void* buffer);
void FreeProws(SRowSet* rows);

}  // namespace platform
