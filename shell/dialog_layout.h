// What every dialog of the program shares: its creation in the layout of the display mode,
// the full-screen set-up, and the re-layout after a size change.
#pragma once

#include "platform/ui.h"
#include "resources/resource_ids.h"

namespace quarrix {

// The program instance the layouts and menus are loaded from; set at start-up.
extern platform::Instance programInstance;

// Creates the dialog from the layout of the current display mode, modal over parent, and
// returns the result it ended with.
intptr_t openDialog(const LayoutNumbers& layouts, platform::Window parent, platform::DialogProcedure procedure);

// Full screen, OK button in the title bar, input panel lowered.
void commonDialogSetup(platform::Window dialog);

// Moves the dialog's controls to the rectangles of the layout; changes nothing when the
// layout cannot be loaded.
void applyLayout(platform::Window dialog, int layout);

// The re-layout every dialog procedure runs on a size change.
void applyCurrentLayout(platform::Window dialog, const LayoutNumbers& layouts);

}  // namespace quarrix
