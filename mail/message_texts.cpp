/*
 * Fills a caller's MessageTexts from one message's properties, in separate steps so that the
 * costly ones can be left out. readMessageTexts comes first: it sets every field, but leaves the
 * body empty. readBodyText then adds the body, and formatDeliveryTime turns the stored date into
 * text, relying on the hasDate that readMessageTexts set. Single properties go through
 * readProperty, whose result points into the block owned by the caller's array and is valid no
 * longer than that array.
 */
#include "mail/message_texts.h"

#include <bit>
#include <cstring>
#include <utility>

#include "core/date_text.h"
#include "core/fixed_text.h"

namespace quarrix {

using namespace platform;

namespace {

// The one value of tag, or null; array receives the block it lies in.
const SPropValue* readProperty(IMessage* message, ULONG tag, BufferPtr<SPropValue>& array) {
    const SPropTagArray tags{1, &tag};
    ULONG count = 0;
    if (!succeeded(message->GetProps(&tags, MAPI_UNICODE, &count, array.put())) || array == nullptr) return nullptr;
    // GetProps can succeed and still lack the property: MAPI then returns an entry whose tag
    // carries an error type, so comparing the whole tag is what detects a missing value.
    if (count != 1 || array->ulPropTag != tag) return nullptr;
    return array.get();
}

template <std::size_t N>
void readText(IMessage* message, ULONG tag, char16_t (&field)[N]) {
    BufferPtr<SPropValue> array;
    const SPropValue* value = readProperty(message, tag, array);
    copyText(field, value != nullptr ? value->Value.lpszW : nullptr);
}

void readRecipients(IMessage* message, char16_t (&text)[500]) {
    emptyText(text);
    ObjectPtr<IMAPITable> table;
    if (!succeeded(message->GetRecipientTable(0, table.put())) || table == nullptr) return;
    for (;;) {
        RowSetPtr rows;
        // Each call fetches the next row, so an empty row set marks the end; a failure also ends
        // the loop and keeps what was gathered so far.
        if (!succeeded(table->QueryRows(1, 0, rows.put())) || rows == nullptr || rows->cRows == 0) break;
        const SRow& row = rows->aRow[0];
        for (ULONG i = 0; i < row.cValues; ++i) {
            const SPropValue& value = row.lpProps[i];
            if (value.ulPropTag == PR_EMAIL_ADDRESS_W || value.ulPropTag == PR_DISPLAY_NAME_W)
                appendText(text, value.Value.lpszW);
        }
    }
}

void readDeliveryTime(IMessage* message, MessageTexts& texts) {
    // Cleared first because the structure may hold an earlier message; it turns true after the
    // read and both conversions succeed, and date has no meaning before that.
    texts.hasDate = false;
    BufferPtr<SPropValue> array;
    const SPropValue* value = readProperty(message, PR_MESSAGE_DELIVERY_TIME, array);
    FILETIME local{};
    if (value != nullptr && fileTimeToLocalFileTime(value->Value.ft, local) &&
        fileTimeToSystemTime(local, texts.date)) {
        texts.hasDate = true;
    }
}

uint32_t readFlags(IMessage* message) {
    BufferPtr<SPropValue> array;
    const SPropValue* value = readProperty(message, PR_MESSAGE_FLAGS, array);
    // Unreadable flags count as 0, which cannot equal the from-me and unsent pair, so such a
    // message keeps its texts.
    return value != nullptr ? static_cast<uint32_t>(value->Value.l) : 0;
}

}  // namespace

void formatDeliveryTime(const MessageTexts& texts, char16_t (&timeText)[60]) {
    emptyText(timeText);
    if (texts.hasDate) formatDateTime(texts.date, timeText);
}

BufferPtr<SPropValue> readMessageTexts(IMessage* message, MessageTexts& texts) {
    BufferPtr<SPropValue> entryId;
    // The block may hold just an error entry, so it is dropped to make null mean "no id".
    if (readProperty(message, PR_ENTRYID, entryId) == nullptr) entryId.reset();
    readText(message, PR_SUBJECT_W, texts.subject);
    readText(message, PR_SENDER_EMAIL_ADDRESS_W, texts.sender);
    emptyText(texts.bodyText);
    readRecipients(message, texts.recipientsText);
    readDeliveryTime(message, texts);
    texts.flags = readFlags(message);
    // The low 16 bits must match exactly: 0x20 | 0x08 = 0x28 blanks the texts, while 0x29, the
    // same message marked read, keeps them.
    if ((texts.flags & 0xFFFF) == (MSGFLAG_FROMME | MSGFLAG_UNSENT)) {
        emptyText(texts.sender);
        emptyText(texts.subject);
        emptyText(texts.recipientsText);
    }
    return entryId;
}

std::size_t readBodyText(IMessage* message, MessageTexts& texts) {
    // One buffer of 19437 bytes serves every call, so two calls must not run at the same time.
    static unsigned char bytes[kBodyReadSize * kBodyReadCount];
    emptyText(texts.bodyText);
    ObjectPtr<IUnknown> opened;
    if (message->OpenProperty(PR_BODY_W, InterfaceId::IStream, 0, 0, opened.put()) != S_OK || opened == nullptr) return 0;
    const ObjectPtr<IStream> stream = objectAs<IStream>(std::move(opened));
    std::size_t total = 0;
    for (std::size_t read = 0; read < kBodyReadCount; ++read) {
        ULONG got = 0;
        if (!succeeded(stream->Read(bytes + total, kBodyReadSize, &got))) break;
        // The clamp keeps total inside the buffer whatever count the stream reports.
        total += got > kBodyReadSize ? kBodyReadSize : got;
        if (got < kBodyReadSize) break;
    }
    // Little-endian units; an odd last byte is dropped. On a little-endian machine the bytes
    // are the units as they lie in memory.
    const std::size_t units = total / 2;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(texts.bodyText, bytes, units * sizeof(char16_t));
    } else {
        for (std::size_t i = 0; i < units; ++i)
            texts.bodyText[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    // At most 9718 units were copied, so the terminator fits in the 10240 of bodyText.
    texts.bodyText[units] = 0;
    return units;
}

}  // namespace quarrix
