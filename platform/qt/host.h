// The device host's side of the Qt platform: starting it, the emulated screen, running
// dialogs under a script instead of the user, and looking into the dialogs that are open.
// No Qt type appears here, so the host's own code stays free of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform::host {

struct StartOptions {
    int screenWidth = 240;
    int screenHeight = 320;
    int zoom = 2;          // magnification of the desktop frame
    bool headless = false;  // no frame window: dialogs are driven by a script
};

// Creates the application. Call once, before anything else of the platform.
void start(int& argc, char** argv, const StartOptions& options);

// Closes every window and ends the application.
void stop();

// True when a display is available for the desktop frame.
bool displayAvailable();

// Changes the screen size; every open dialog receives its size change, the first opened first.
void setScreenSize(int width, int height);

// When set, a dialog that opens is run by the driver instead of the user: showDialog calls
// runWhileOpen, which returns once the dialog has ended.
class ModalDriver {
public:
    virtual ~ModalDriver() = default;
    virtual void runWhileOpen(Window dialog) = 0;
};
void setModalDriver(ModalDriver* driver);

// Called once, with the first dialog that opens, as soon as it shows and before anyone works
// in it: for what the host has to tell over the program's window. A dialog the notice opens
// is run like any other (under a driver, the script acts on it first).
void setFirstDialogNotice(std::function<void(Window)> notice);

// The dialog on top, or null when none is open.
Window topDialog();
bool isOpen(Window dialog);

// Ends the dialog as the title bar's OK button would: command 1 reaches it, and a dialog
// that does not end on that is ended with result 1.
void endAsOk(Window dialog);

// ---- Looking into the top dialog -------------------------------------------------------

struct ControlView {
    int id;
    ControlKind kind;
    std::u16string text;  // a combo's shown text; a date picker's day as YYYY-MM-DD
    Rect rect;            // pixels within the dialog's client area
    int checked;          // check boxes
    int selected;         // combo boxes
    int rows;             // list views
    bool enabled;
};

struct MenuItemView {
    std::u16string text;
    int command;
    bool greyed;
    bool separator;
};

struct SoftKeyView {
    std::u16string text;
    int command;
};

struct DialogView {
    int layout;
    std::u16string caption;
    int width, height;  // client size in pixels
    std::vector<ControlView> controls;
    std::vector<SoftKeyView> softKeys;
    std::vector<MenuItemView> popup;  // the popup of the first soft key that has one
};

DialogView viewOf(Window dialog);

// Every row of a list view, each as its column texts; false when id is no list view.
bool listRows(Window dialog, int id, std::vector<std::vector<std::u16string>>& rows);

// ---- Acting on the top dialog as a user would ------------------------------------------
// Each returns an empty text when done, or why it could not be done.

std::string typeText(Window dialog, int id, const std::u16string& text);
std::string selectEntry(Window dialog, int id, int index);
std::string tap(Window dialog, int id);
std::string tapMenuItem(Window dialog, int index);
std::string sendCommand(Window dialog, int command);
std::string tapRow(Window dialog, int id, int row);
std::string setDate(Window dialog, int id, int year, int month, int day);

// Saves a PNG of the screen; false when the file cannot be written.
bool saveScreenshot(const std::string& path);

}  // namespace platform::host
