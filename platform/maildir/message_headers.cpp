/*
 * Reads the facts of a message header with GMime, which copes with the encoded words, comments and
 * groups that a simple scan cannot. readMessageHeadersFully parses the block into a GMime message,
 * copies subject, sender, recipients and time out of it as UTF-16 and plain values, and then
 * releases it. Nothing in the result points into GMime's memory or the caller's block.
 */
#include "platform/maildir/message_headers.h"

#include <gmime/gmime.h>

#include <cstring>

#include "platform/maildir/gmime_setup.h"
#include "platform/maildir/header_dates.h"
#include "platform/maildir/recursion_guard.h"
#include "platform/maildir/utf8_decoder.h"

namespace platform::maildir {

namespace {

bool deliveryTime(GMimeMessage* message, FILETIME& out) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    const int count = g_mime_header_list_get_count(headers);
    // Each relay puts its Received line on top: the first readable one is the newest.
    for (int i = 0; i < count; ++i) {
        GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
        if (g_ascii_strcasecmp(g_mime_header_get_name(header), "Received") != 0) continue;
        const char* value = g_mime_header_get_value(header);
        // The date of a Received line follows its last semicolon. A line without one, or with an
        // unreadable date, is passed over for the next one down.
        const char* stamp = value != nullptr ? std::strrchr(value, ';') : nullptr;
        if (stamp != nullptr && headerDateTime(stamp + 1, out)) return true;
    }
    // Reached only when no Received line gave a time; the Date field is the sender's own
    // statement.
    return headerDateTime(g_mime_object_get_header(GMIME_OBJECT(message), "Date"), out);
}

void collectMailboxes(InternetAddressList* list, LONG type, std::vector<Recipient>& out, int depth) {
    // The outermost list has depth 0, so groups nested more than eight deep are dropped and the
    // recursion stays bounded.
    if (list == nullptr || depth > 8) return;
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            // Members take the group's place in the order; the group's own name is not kept.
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

MessageHeaders readMessageHeadersFully(std::string_view headerBlock) {
    MessageHeaders facts;
    // Declared outside the call because block may be a view into it and is still read further
    // down.
    std::string flattened;
    const std::string_view block = withFlatAddressGroups(headerBlock, flattened);
    ensureGMime();
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(block.data(), block.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    // The parser holds its own reference to the stream, so this one can go at once. The message
    // likewise outlives the parser.
    g_object_unref(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (message == nullptr) return facts;

    // GMime returns null when there is no subject, so hasSubject tells a missing one from an empty
    // one.
    if (const char* subject = g_mime_message_get_subject(message)) {
        facts.hasSubject = true;
        facts.subject = utf16FromUtf8(subject);
    }
    std::vector<Recipient> from;
    // The type is only a filler here, since just the address of the first mailbox is used.
    collectMailboxes(g_mime_message_get_from(message), MAPI_TO, from, 0);
    if (!from.empty()) {
        facts.hasSender = true;
        facts.sender = from.front().address;
    }
    collectMailboxes(g_mime_message_get_to(message), MAPI_TO, facts.recipients, 0);
    collectMailboxes(g_mime_message_get_cc(message), MAPI_CC, facts.recipients, 0);
    collectMailboxes(g_mime_message_get_bcc(message), MAPI_BCC, facts.recipients, 0);
    facts.hasTime = deliveryTime(message, facts.deliveryTime);
    // The subject and address lists belong to the message, so this has to come after the last of
    // them was copied.
    g_object_unref(message);
    return facts;
}

}  // namespace platform::maildir
