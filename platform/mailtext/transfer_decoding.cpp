/*
 * Copies identity content unchanged; otherwise a decoder local to the call fills a buffer sized
 * beforehand, so no state passes between calls.
 */
#include "platform/mailtext/transfer_decoding.h"

#include "platform/mailtext/base64_decoder.h"
#include "platform/mailtext/quoted_printable_decoder.h"

namespace platform::mailtext {

std::string decodedContent(std::string_view content, TransferEncoding encoding) {
    if (encoding == TransferEncoding::Identity) return std::string(content);
    // Neither decoder writes more than the content's size and two bytes.
    std::string out(content.size() + 2, '\0');
    std::size_t size = 0;
    if (encoding == TransferEncoding::Base64) {
        Base64Decoder decoder;
        auto* bytes = reinterpret_cast<unsigned char*>(out.data());
        size = decoder.feed(content.data(), content.size(), bytes);
        // The tail goes right behind what feed wrote, so size must already hold feed's count.
        size += decoder.finish(bytes + size);
    } else {
        QuotedPrintableDecoder decoder;
        size = decoder.feed(content.data(), content.size(), true, out.data());
    }
    // Cuts the unused zero bytes, which would otherwise count as content: base64 "QUJD" gets 6
    // bytes and keeps 3.
    out.resize(size);
    return out;
}

}  // namespace platform::mailtext
