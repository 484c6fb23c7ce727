// The vCard of a Thunderbird card written before Thunderbird kept vCards: its fields
// ("FirstName", "PrimaryEmail", "WorkPhone", ...) placed in the vCard properties Thunderbird
// itself moves them to when it converts such a book.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::pimstore {

// Whether Thunderbird kept a card field of that name that a vCard holds.
bool isLegacyCardField(std::string_view name);

// A vCard 4.0 of the fields (name, value), each value escaped as vCard text; empty when
// none of them is a field a vCard holds.
std::string legacyCardVCard(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace platform::pimstore
