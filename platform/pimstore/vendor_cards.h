// Cards as labelling address books write them (Apple's, Google's, many phones'): a property
// in a group ("item1.EMAIL:ann@example.org") so that a label can be tied to it
// ("item1.X-ABLabel:Private"), related names as a grouped X-ABRELATEDNAMES whose label says
// who the person is ("_$!<Spouse>!$_"), and the colon of a web address escaped
// ("http\://"). The vCard parser keeps every grouped property but ADR as an opaque field,
// and takes an escaped colon into the address, so what such a card holds would be neither
// shown nor searched.
#pragma once

#include <string>

namespace platform::pimstore {

// Rewrites one vCard so that the parser reads its properties as what they are:
// - a grouped property loses its group ("item1.TEL:1" becomes "TEL:1"), except the
//   X-AB fields (label, related name, address country, date), whose meaning is their group's;
// - a grouped related name labelled spouse or child becomes a RELATED of that type;
// - a grouped telephone number labelled as the assistant's gets the assistant type;
// - a URL's escaped colons ("\:") become plain ones.
// Labels are compared ignoring case, with or without Apple's "_$!<" and ">!$_" around them.
// A card with none of these is left as it is.
void plainVendorCard(std::string& vcard);

}  // namespace platform::pimstore
