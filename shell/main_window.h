// The main search window: the program's only top-level window and its one dispatcher.
#pragma once

#include "platform/shell.h"
#include "platform/ui.h"
#include "shell/item_type.h"

namespace quarrix {

// The type last chosen in the type list.
extern ItemType currentType;
// The command the first item of the "Menu" popup carries.
extern int optionsCommand;

bool mainWindowProcedure(platform::Window window, const platform::DialogEvent& event);

// Puts the options item of the selected type first in the popup; nothing when no entry
// of the type list is selected.
void updateOptionsItem(platform::Window window);

}  // namespace quarrix
