/*
 * Walks the contacts folder once and records matching contacts in the global table contactHits,
 * which restarts at each call. What is searched is laid down in tables: each group pairs an option
 * with a list of properties, and contactMatches tries the groups whose option is on. recordHit
 * then copies a fixed set of fields, whichever property matched. One scratch string is shared by
 * both steps, so its content does not outlast the next read.
 */
#include "pim/contact_search.h"

#include <span>
#include <string>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "pim/pim_folder_walk.h"
#include "pim/property_match.h"

namespace quarrix {

// Only the first contactHitCount rows are current; later ones may be left from an earlier search.
ContactHit contactHits[kContactHitRows];
int32_t contactHitCount = 0;

namespace {

using platform::ContactProperty;

// phone selects the comparison: phonePropertyHolds when true, textPropertyHolds when false. A new
// telephone or fax property needs true here.
struct GroupProperty {
    ContactProperty property;
    bool phone;
};

constexpr GroupProperty kPersonal[] = {
    {ContactProperty::FirstName, false}, {ContactProperty::LastName, false}, {ContactProperty::Children, false},
    {ContactProperty::Spouse, false},    {ContactProperty::Title, false},    {ContactProperty::Suffix, false},
};
constexpr GroupProperty kHome[] = {
    {ContactProperty::HomeTelephoneNumber, true}, {ContactProperty::Home2TelephoneNumber, true},
    {ContactProperty::HomeFaxNumber, true},       {ContactProperty::HomeAddressStreet, false},
    {ContactProperty::HomeAddressCity, false},
};
constexpr GroupProperty kWork[] = {
    {ContactProperty::CompanyName, false},          {ContactProperty::BusinessTelephoneNumber, true},
    {ContactProperty::Business2TelephoneNumber, true}, {ContactProperty::BusinessFaxNumber, true},
    {ContactProperty::BusinessAddressStreet, false},   {ContactProperty::BusinessAddressCity, false},
    {ContactProperty::AssistantName, false},           {ContactProperty::AssistantTelephoneNumber, true},
};
constexpr GroupProperty kEmailWeb[] = {
    {ContactProperty::Email1Address, false}, {ContactProperty::Email2Address, false}, {ContactProperty::WebPage, false},
};
constexpr GroupProperty kNotes[] = {{ContactProperty::Body, false}};
constexpr GroupProperty kCategories[] = {{ContactProperty::Categories, false}};

// The option is a pointer to a member, so its value is read from searchOptions during the search
// and the table itself can stay constant.
struct Group {
    int32_t SearchOptions::*option;
    std::span<const GroupProperty> properties;
};

// Groups are tried in this order and the first match ends the test, so the order affects the work
// done, not which contacts are found.
constexpr Group kGroups[] = {
    {&SearchOptions::contactPersonal, kPersonal}, {&SearchOptions::contactHome, kHome},
    {&SearchOptions::contactWork, kWork},         {&SearchOptions::contactEmailWeb, kEmailWeb},
    {&SearchOptions::contactNotes, kNotes},       {&SearchOptions::contactCategories, kCategories},
};

bool contactMatches(const platform::IContact& contact, const char16_t* query, bool foldCase, std::u16string& text) {
    for (const Group& group : kGroups) {
        // A group takes part only when its option is exactly 1; with no group chosen, no contact
        // matches.
        if (searchOptions.*group.option != 1) continue;
        for (const GroupProperty& property : group.properties) {
            if (!contact.getText(property.property, text)) continue;
            if (property.phone ? phonePropertyHolds(text, query, foldCase) : textPropertyHolds(text, query, foldCase))
                return true;
        }
    }
    return false;
}

void recordHit(ContactHit& hit, int position, const platform::IContact& contact, std::u16string& text) {
    // The field is taken by reference to its array, so copyText still sees the size of each one.
    auto copy = [&](auto& field, ContactProperty property) {
        contact.getText(property, text);
        copyText(field, text.c_str());
    };
    copy(hit.firstName, ContactProperty::FirstName);
    copy(hit.lastName, ContactProperty::LastName);
    copy(hit.company, ContactProperty::CompanyName);
    copy(hit.businessPhone, ContactProperty::BusinessTelephoneNumber);
    copy(hit.email, ContactProperty::Email1Address);
    // Rows are reused between searches, so the two texts not filled here are emptied to keep an
    // older contact's text from showing.
    emptyText(hit.nameText);
    emptyText(hit.detailText);
    recordItemRef(hit.item, position, contact);
}

}  // namespace

void searchContacts(char16_t* query) {
    contactHitCount = 0;
    const bool foldCase = foldQueryForSearch(query);
    std::u16string text;
    walkPimFolder(platform::olFolderContacts, [&](int position, platform::IPOutlookItem& item) {
        const platform::IContact* contact = item.asContact();
        if (contact != nullptr && contactMatches(*contact, query, foldCase, text))
            recordHit(contactHits[contactHitCount++], position, *contact, text);
        // Checked after every contact: the 200th hit goes into row 199, and the walk stops before
        // row 200 could be written.
        return contactHitCount < kContactHitRows;
    });
}

}  // namespace quarrix
