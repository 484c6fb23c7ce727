// What the opaque handles of platform/ui.h and platform/shell.h are in the Qt implementation.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/ui.h"

class QEventLoop;
class QLabel;
class QPushButton;

namespace platform {

struct MenuItemObject {
    QString text;  // empty with separator set
    int command = 0;
    bool greyed = false;
    bool separator = false;
};

struct MenuObject {
    std::vector<MenuItemObject> items;
};

struct SoftKeyObject {
    QString text;
    int command = 0;
    std::unique_ptr<MenuObject> popup;  // null when the key sends its command
};

struct MenuBarObject {
    int number = 0;
    std::vector<SoftKeyObject> keys;
    QWidget* widget = nullptr;  // the bar along the bottom of the dialog's page
};

struct DialogObject;

// A widget one object here owns though Qt keeps it among its parent's children: deleted with
// its owner, unless Qt has deleted it first with that parent.
class OwnedWidget {
public:
    OwnedWidget() = default;
    ~OwnedWidget() { reset(); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;

    QWidget* get() const { return widget_.data(); }
    QWidget* operator->() const { return widget_.data(); }
    // Deletes the widget it holds, and takes `widget`.
    void reset(QWidget* widget = nullptr) {
        delete widget_.data();
        widget_ = widget;
    }

private:
    QPointer<QWidget> widget_;
};

// A control, or a dialog (DialogObject). `rect` is where the control was last placed, in
// pixels within the dialog's client area; a combo box's includes its dropped-down list.
struct WindowObject {
    virtual ~WindowObject() = default;
    DialogObject* dialog = nullptr;  // the dialog a control belongs to; itself for a dialog
    ControlKind kind = ControlKind::Static;
    int id = kNoControlId;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect{};
    QPointer<QWidget> widget;
};

struct DialogObject : WindowObject {
    Instance instance = nullptr;
    int layout = 0;
    QString caption;
    DialogProcedure procedure = nullptr;
    DialogObject* parent = nullptr;
    std::vector<std::unique_ptr<WindowObject>> controls;
    std::unique_ptr<MenuBarObject> menuBar;
    OwnedWidget page;            // the whole screen: title bar, client area, menu bar
    QWidget* titleBar = nullptr;
    QLabel* captionLabel = nullptr;
    QPushButton* okButton = nullptr;
    QWidget* client = nullptr;   // parent of the controls
    bool ended = false;
    intptr_t result = 0;
    QEventLoop* loop = nullptr;  // while it runs interactively
};

namespace qt {

// Pixel heights of the shell's bars.
constexpr int kTitleBarHeight = 26;
constexpr int kMenuBarHeight = 26;
// The visible field of a combo box: one line of an edit box (12 vertical units).
constexpr int kComboFieldHeight = 21;

// Hands an event to the dialog's procedure; nothing happens once the dialog has ended.
void deliver(DialogObject* dialog, DialogEventKind kind, int id = 0, int code = 0);

// Open dialogs, the first opened first.
std::vector<DialogObject*>& openDialogs();

// The widget that stands for the device's screen; every dialog page is a child of it.
QWidget* screenWidget();

// Places the dialog's page, title bar, client area and menu bar for the current screen.
void placeDialogFrame(DialogObject* dialog);

// Builds the control of a layout entry inside the dialog's client area.
std::unique_ptr<WindowObject> createControl(DialogObject* dialog, const ControlTemplate& entry);

// Puts a control's widget at rect (pixels within the client area).
void placeControl(WindowObject* control, const Rect& rect);

// Builds the menu bar's widgets along the bottom of the page.
void buildMenuBarWidget(DialogObject* dialog);

// Shows the soft key's popup under the pointer (interactive use).
void popUpMenu(DialogObject* dialog, MenuObject* menu, QWidget* anchor);

// The text a control shows: a combo box's shown text, a date picker's day as YYYY-MM-DD.
QString controlText(Window control);

// Text conversions.
QString toQString(const char16_t* text);
std::u16string toU16(const QString& text);

// The next check state of a tapped box of that style: 0 -> 1 -> 0, or 0 -> 1 -> 2 -> 0.
int nextCheckState(uint32_t style, int state);

}  // namespace qt

}  // namespace platform
