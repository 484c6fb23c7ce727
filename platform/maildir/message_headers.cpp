#include "platform/maildir/message_headers.h"

#include <gmime/gmime.h>
#include <unistd.h>

#include <cstring>

#include "platform/maildir/gmime_setup.h"
#include "platform/maildir/utf8_decoder.h"

namespace platform::maildir {

namespace {

// A header larger than this is not a real one; reading stops there so that a file that is
// not mail at all costs no more than this.
constexpr std::size_t kHeaderLimit = 256 * 1024;

// The bytes up to and including the blank line that ends the header.
std::string readHeaderBlock(int fd) {
    std::string block;
    char buffer[8192];
    std::size_t searchFrom = 0;
    while (block.size() < kHeaderLimit) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(block.size()));
        if (got <= 0) break;
        block.append(buffer, static_cast<std::size_t>(got));
        const std::size_t end = block.find("\n\n", searchFrom);
        const std::size_t endCrlf = block.find("\n\r\n", searchFrom);
        const std::size_t found = std::min(end, endCrlf);
        if (found != std::string::npos) {
            block.resize(found + (found == endCrlf ? 3 : 2));
            return block;
        }
        searchFrom = block.size() > 2 ? block.size() - 2 : 0;
    }
    if (block.size() > kHeaderLimit) block.resize(kHeaderLimit);
    return block;
}

bool toFileTime(GDateTime* date, FILETIME& out) {
    if (date == nullptr) return false;
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const int64_t seconds = g_date_time_to_unix(date) + kSecondsFrom1601To1970;
    g_date_time_unref(date);
    if (seconds < 0) return false;
    out.ticks = static_cast<uint64_t>(seconds) * 10000000u;
    return true;
}

// GMime reads an unreadable date as the epoch; only a date it really found counts.
GDateTime* decodeDate(const char* text) {
    if (text == nullptr) return nullptr;
    GDateTime* date = g_mime_utils_header_decode_date(text);
    if (date != nullptr && g_date_time_to_unix(date) == 0 && std::strstr(text, "1970") == nullptr) {
        g_date_time_unref(date);
        return nullptr;
    }
    return date;
}

bool deliveryTime(GMimeMessage* message, FILETIME& out) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    const int count = g_mime_header_list_get_count(headers);
    // Each relay puts its Received line on top: the first readable one is the newest.
    for (int i = 0; i < count; ++i) {
        GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
        if (g_ascii_strcasecmp(g_mime_header_get_name(header), "Received") != 0) continue;
        const char* value = g_mime_header_get_value(header);
        const char* stamp = value != nullptr ? std::strrchr(value, ';') : nullptr;
        if (stamp != nullptr && toFileTime(decodeDate(stamp + 1), out)) return true;
    }
    const char* date = g_mime_object_get_header(GMIME_OBJECT(message), "Date");
    return toFileTime(decodeDate(date), out);
}

void collectMailboxes(InternetAddressList* list, LONG type, std::vector<Recipient>& out, int depth) {
    if (list == nullptr || depth > 8) return;
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), type, out, depth + 1);
            continue;
        }
        if (!INTERNET_ADDRESS_IS_MAILBOX(address)) continue;
        Recipient recipient;
        recipient.type = type;
        const char* name = internet_address_get_name(address);
        recipient.hasName = name != nullptr && *name != 0;
        recipient.name = utf16FromUtf8(name);
        recipient.address = utf16FromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
        out.push_back(std::move(recipient));
    }
}

}  // namespace

MessageHeaders readMessageHeaders(int fd) {
    MessageHeaders facts;
    ensureGMime();
    const std::string block = readHeaderBlock(fd);
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(block.data(), block.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (message == nullptr) return facts;

    if (const char* subject = g_mime_message_get_subject(message)) {
        facts.hasSubject = true;
        facts.subject = utf16FromUtf8(subject);
    }
    std::vector<Recipient> from;
    collectMailboxes(g_mime_message_get_from(message), MAPI_TO, from, 0);
    if (!from.empty()) {
        facts.hasSender = true;
        facts.sender = from.front().address;
    }
    collectMailboxes(g_mime_message_get_to(message), MAPI_TO, facts.recipients, 0);
    collectMailboxes(g_mime_message_get_cc(message), MAPI_CC, facts.recipients, 0);
    collectMailboxes(g_mime_message_get_bcc(message), MAPI_BCC, facts.recipients, 0);
    facts.hasTime = deliveryTime(message, facts.deliveryTime);
    g_object_unref(message);
    return facts;
}

}  // namespace platform::maildir
