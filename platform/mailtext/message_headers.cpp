/*
 * Turns a raw header block into a subject, a sender, recipients and a delivery time. The block
 * goes through withFlatAddressGroups and is scanned into fields, which are then read one by one.
 * An address field is unfolded, prepared by addressListForParser, parsed by GMime and walked
 * recursively into flat Recipient records. An address field that is absent or does not parse adds
 * nothing to the result.
 */
#include "platform/mailtext/message_headers.h"

#include <gmime/gmime.h>

#include "platform/mailtext/gmime_setup.h"
#include "platform/mailtext/gobject_ptr.h"
#include "platform/mailtext/header_dates.h"
#include "platform/mailtext/header_fields.h"
#include "platform/mailtext/header_text.h"
#include "platform/mailtext/recursion_guard.h"
#include "platform/mailtext/utf8_decoder.h"

namespace platform::mailtext {

namespace {

// Appends in list order and keeps duplicates; a group contributes its members in its place, not an
// entry of its own. The outer list is depth 0, so nine levels are read and anything deeper is
// silently dropped, which bounds the recursion.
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

// The mailboxes of an address field; GMime reads the structure, the names are decoded by
// the same code as subjects.
void readMailboxes(std::string_view raw, LONG type, std::vector<Recipient>& out) {
    if (raw.data() == nullptr) return;
    const std::string list = addressListForParser(unfoldedValue(raw));
    const GObjectPtr<InternetAddressList> parsed(internet_address_list_parse(nullptr, list.c_str()));
    if (parsed == nullptr) return;
    collectMailboxes(parsed.get(), type, out, 0);
}

}  // namespace

MessageHeaders readMessageHeadersFully(std::string_view headerBlock) {
    MessageHeaders facts;
    std::string flattened;
    const HeaderFields fields = scanHeaderFields(withFlatAddressGroups(headerBlock, flattened));
    ensureGMime();
    // Null data, not emptiness, marks an absent subject, so an empty one with non-null data still
    // sets hasSubject.
    if (fields.subject.data() != nullptr) {
        facts.hasSubject = true;
        facts.subject = utf16FromUtf8(decodedHeaderText(unfoldedValue(fields.subject)).c_str());
    }
    // Kept apart from facts.recipients so that senders never appear there; the MAPI_TO given to
    // these entries is discarded with them.
    std::vector<Recipient> from;
    readMailboxes(fields.from, MAPI_TO, from);
    if (!from.empty()) {
        facts.hasSender = true;
        facts.sender = std::move(from.front().address);
    }
    readMailboxes(fields.to, MAPI_TO, facts.recipients);
    readMailboxes(fields.cc, MAPI_CC, facts.recipients);
    readMailboxes(fields.bcc, MAPI_BCC, facts.recipients);
    facts.hasTime = deliveryTime(fields, facts.deliveryTime);
    return facts;
}

}  // namespace platform::mailtext
