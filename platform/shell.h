// The Pocket PC shell around a dialog: the full-screen set-up with the title bar's OK
// button, the menu bar of soft keys at the bottom, and the popup menu of a soft key.
#pragma once

#include "platform/ui.h"

namespace platform {

// Flags of the full-screen set-up.
constexpr unsigned kShellOkButton = 0x1;       // the title bar shows OK, which sends command 1
constexpr unsigned kShellFullScreen = 0x2;     // the dialog covers the screen
constexpr unsigned kShellLowerInputPanel = 0x4;

bool fullScreenSetup(Window dialog, unsigned flags);

struct MenuBarObject;
using MenuBar = MenuBarObject*;
struct MenuObject;
using Menu = MenuObject*;

// Menu bar creation flag: the bar is built from a menu, one soft key per top-level item.
constexpr unsigned kMenuBarFromMenu = 0x1;

// Creates the dialog's menu bar from bar `number` of the instance; null when it cannot be
// made (no such bar, or stored the other way than the flags say). The dialog's client area
// ends above the bar.
MenuBar createMenuBar(Window dialog, Instance instance, int number, unsigned flags);

// The popup that the soft key with that command opens; null when the key has none.
Menu menuBarPopup(MenuBar bar, int softKeyCommand);

// Popup items, addressed by command.
bool insertMenuItem(Menu menu, int position, int command, const char16_t* text, bool greyed);
bool removeMenuItem(Menu menu, int command);

}  // namespace platform
