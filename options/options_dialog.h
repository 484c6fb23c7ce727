// What sets one options dialog apart: its layouts, which box edits which flag, and whether it
// has the typed file type or a date filter.
#pragma once

#include <cstdint>
#include <span>

#include "core/search_options.h"
#include "resources/resource_ids.h"

namespace quarrix {

struct CheckField {
    int box;
    int32_t SearchOptions::*field;
};

// The date filter of the appointment and email dialogs.
struct DateFilterControls {
    int box;     // "Appointments in date:" / "Message Delivered:"
    int combo;   // "Before", "After"
    int picker;
    DateMode SearchOptions::*mode;
    platform::SYSTEMTIME SearchOptions::*date;
};

struct OptionsDialog {
    LayoutNumbers layouts;
    std::span<const CheckField> checks;
    const DateFilterControls* dateFilter;  // null when the dialog has none
    bool customType;                       // the file dialog's typed file type
};

}  // namespace quarrix
