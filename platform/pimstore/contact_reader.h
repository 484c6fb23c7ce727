// Reads one vCard into a contact record with the store's property mapping.
#pragma once

#include <optional>
#include <string>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

// Null when the vCard holds nothing a contact is made of.
std::optional<PimRecord> readContact(const std::string& vcard, const std::u16string& fallbackIdentity);

}  // namespace platform::pimstore
