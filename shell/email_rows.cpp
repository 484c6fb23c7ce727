/*
 * Lists the email hits and later reads the body of one through its message object. Listing moves
 * subject and sender to messageDetails under the same index, so one index serves the hit, its
 * details and selectedMessage.
 */
#include "shell/email_rows.h"

#include <utility>

#include "core/fixed_text.h"
#include "mail/message_body.h"
#include "mail/message_hits.h"
#include "platform/owners.h"

namespace quarrix {

using namespace platform;

namespace {
constexpr ULONG kChunkSize = 1024;
constexpr int kChunkCount = 20;
}  // namespace

void listEmailHits(ResultRowSink& sink, int firstPosition) {
    for (int32_t i = 0; i < messageHitCount; ++i) {
        MessageHit& hit = messageHits[i];
        copyText(hit.detailText, u"from ");
        appendText(hit.detailText, hit.sender);
        sink.insertRow(firstPosition + i, hit.subject, hit.detailText);
        copyText(messageDetails[i].subject, hit.subject);
        copyText(messageDetails[i].sender, hit.sender);
        emptyText(hit.subject);
        emptyText(hit.sender);
        emptyText(hit.detailText);
    }
}

void readMessageBody(int hitIndex) {
    // Emptied first, so a failure below leaves no text of an earlier message.
    emptyText(messageBody);
    IMessage* message = hitIndex >= 0 && hitIndex < messageHitCount ? messageHits[hitIndex].message.get() : nullptr;
    ObjectPtr<IUnknown> opened;
    if (message != nullptr && message->OpenProperty(PR_BODY_W, InterfaceId::IStream, 0, 0, opened.put()) == S_OK &&
        opened != nullptr) {
        const ObjectPtr<IStream> stream = objectAs<IStream>(std::move(opened));
        std::size_t length = 0;
        for (int chunk = 0; chunk < kChunkCount; ++chunk) {
            unsigned char bytes[kChunkSize];
            ULONG got = 0;
            if (!succeeded(stream->Read(bytes, kChunkSize, &got))) break;
            // Keeps the loop below inside bytes whatever count the stream reports.
            if (got > kChunkSize) got = kChunkSize;
            // Full chunks are even, so units never straddle two chunks; an odd last byte
            // of a short chunk is dropped.
            for (ULONG i = 0; i + 1 < got && length + 1 < kMessageBodyUnits; i += 2)
                messageBody[length++] = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            // Terminated after each chunk, so the text so far holds if the next read fails. Units
            // are built low byte first: 0x41, 0x00 gives 0x0041, "A".
            messageBody[length] = 0;
            // A short chunk is taken as the end of the stream.
            if (got < kChunkSize) break;
        }
    }
    // Set even when the body stays empty.
    selectedMessage = hitIndex;
}

}  // namespace quarrix
