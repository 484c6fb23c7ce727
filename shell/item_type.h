// The searchable item types, numbered by their place in the type list.
#pragma once

#include <cstdint>

namespace quarrix {

enum class ItemType : int32_t {
    None = -1,  // no type chosen; so is any value outside 0 to 7
    AllItems = 0,
    FileName = 1,
    Tasks = 2,
    Appointment = 3,
    Contact = 4,
    Help = 5,
    Email = 6,
    Note = 7,
};

constexpr int kItemTypeCount = 8;

// The type list's texts, in the order of the types.
extern const char16_t* const itemTypeTexts[kItemTypeCount];

}  // namespace quarrix
