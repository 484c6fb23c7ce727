// The dialogs and hand-offs the main window's menu opens, each modal over the main window.
#pragma once

#include "platform/ui.h"

namespace quarrix {

void openFileOptions(platform::Window owner);
void openTaskOptions(platform::Window owner);
void openAppointmentOptions(platform::Window owner);
void openContactOptions(platform::Window owner);
void openEmailOptions(platform::Window owner);
void confirmReset(platform::Window owner);
void showAboutBox(platform::Window owner);
void openUserManual();

// Opens the item of the result list's row selected last.
void openResult(platform::Window mainWindow);

}  // namespace quarrix
