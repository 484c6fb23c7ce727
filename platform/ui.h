// The device's user interface as the dialog procedures use it: modal dialogs built from
// layout tables, their controls found by id, and the operations on those controls.
// Handles are opaque; every text is zero-terminated UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/time.h"

namespace platform {

// ---- Handles ----------------------------------------------------------------------------

struct WindowObject;
using Window = WindowObject*;  // a dialog or one of its controls

struct MoveBatchObject;
using MoveBatch = MoveBatchObject*;

// ---- Style bits, with the device's values ----------------------------------------------

constexpr uint32_t kStyleTabStop = 0x00010000;
constexpr uint32_t kStyleVerticalScroll = 0x00200000;
constexpr uint32_t kStyleBorder = 0x00800000;

constexpr uint32_t kStaticLeft = 0x0;
constexpr uint32_t kStaticCenter = 0x1;
constexpr uint32_t kStaticRight = 0x2;
constexpr uint32_t kStaticAlignMask = 0x3;

constexpr uint32_t kEditMultiLine = 0x0004;
constexpr uint32_t kEditAutoVerticalScroll = 0x0040;
constexpr uint32_t kEditAutoHorizontalScroll = 0x0080;
constexpr uint32_t kEditWantReturn = 0x1000;

constexpr uint32_t kButtonPush = 0x0;
constexpr uint32_t kButtonAutoCheckBox = 0x3;
constexpr uint32_t kButtonAutoThreeState = 0x6;
constexpr uint32_t kButtonTypeMask = 0xF;
constexpr uint32_t kButtonMultiLine = 0x2000;

constexpr uint32_t kComboDropDown = 0x2;      // list with an edit field
constexpr uint32_t kComboDropDownList = 0x3;  // list only
constexpr uint32_t kComboTypeMask = 0x3;

constexpr uint32_t kListViewReport = 0x1;
constexpr uint32_t kListViewSingleSelection = 0x4;

constexpr uint32_t kDateShortFormat = 0x0;

constexpr uint32_t kExStyleClientEdge = 0x00000200;  // sunken edge

// ---- Layout tables ---------------------------------------------------------------------

enum class ControlKind { Static, Edit, ComboBox, CheckBox, Button, ListView, DatePicker };

constexpr int kNoControlId = -1;  // a control that no procedure addresses

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char16_t* text;
    uint32_t style;
    uint32_t exStyle;
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    int number;
    const char16_t* caption;
    int width, height;  // dialog units
    std::span<const ControlTemplate> controls;
};

struct MenuItemTemplate {
    const char16_t* text;  // null for a separator
    int command;
    bool greyed;
};

struct SoftKeyTemplate {
    const char16_t* text;
    int command;
    std::span<const MenuItemTemplate> popup;  // empty when the key sends its command
};

// A menu bar is stored either as a soft-key definition or as a menu whose top-level items
// become the soft keys; the flag it is created with must match.
struct MenuBarTemplate {
    int number;
    bool fromMenu;
    std::span<const SoftKeyTemplate> keys;
};

// Everything the program's module holds; the handle of the program instance.
struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuBarTemplate> menuBars;
};
using Instance = const ResourceModule*;

// The layout with that number, or null.
const DialogTemplate* loadDialogTemplate(Instance instance, int number);

// ---- Dialogs and their events ----------------------------------------------------------

enum class DialogEventKind {
    Initialise,    // once, before the dialog is shown
    SizeChanged,   // the dialog's client size changed (the screen was rotated or resized)
    Command,       // id: the command (button, check box, menu item, soft key); code: kClicked
    Notification,  // id: the control; code: one of the notification codes below
    Destroyed,     // once, after the dialog ended and before its controls go
};

constexpr int kClicked = 0;

// Notification codes.
constexpr int kNotifySelectionChange = 1;  // combo box: an entry was chosen
constexpr int kNotifyEditChange = 5;       // edit box or a combo box's edit field: typed into
constexpr int kNotifyClick = -2;           // list view: tapped (on a row or on empty space)
constexpr int kNotifyDateChange = -759;    // date picker: another day shown

struct DialogEvent {
    DialogEventKind kind;
    int id;
    int code;
};

// Returns true when it handled the event; the platform's default handling follows otherwise.
using DialogProcedure = bool (*)(Window dialog, const DialogEvent& event);

// Creates the dialog from the layout, modal over parent (null: no parent), runs it until it
// ends and returns the result it ended with; -1 when the layout cannot be found.
intptr_t showDialog(Instance instance, int layout, Window parent, DialogProcedure procedure);

// Ends the dialog: showDialog returns result once the current event has been handled.
void endDialog(Window dialog, intptr_t result);

// Records the number of the layout the dialog was last laid out by.
void setDialogLayoutNumber(Window dialog, int layout);

// Raises the dialog above the others and gives the focus to its first control that takes it.
void bringToForeground(Window dialog);

// ---- Controls ----------------------------------------------------------------------------

// The dialog's control with that id, or null.
Window dialogItem(Window dialog, int id);

// Writes the text into out (width units, terminator included), cut without splitting a
// surrogate pair. Returns the units written.
std::size_t getControlText(Window control, char16_t* out, std::size_t width);
void setControlText(Window control, const char16_t* text);

// Check boxes: 0 unticked, 1 ticked, 2 grey (three-state boxes only).
int checkState(Window control);
void setCheckState(Window control, int state);

void enableControl(Window control, bool enabled);

// Style bits as the layout gives them; statics take their alignment from them.
void setControlStyle(Window control, uint32_t style, uint32_t exStyle);

// Combo boxes: entries and the selected one (-1: none).
int comboInsert(Window control, int position, const char16_t* text);  // position -1: at the end
int comboCount(Window control);
int comboSelected(Window control);
void comboSelect(Window control, int index);  // -1 clears the selection

// List views in report mode.
void listViewInsertColumn(Window control, int index, const char16_t* heading, int widthPixels);
int listViewInsertRow(Window control, int position, const char16_t* text);  // returns the row
void listViewSetText(Window control, int row, int column, const char16_t* text);
void listViewDeleteAll(Window control);
int listViewRowCount(Window control);
void listViewSetFullRowSelect(Window control, bool on);
void listViewSetRedraw(Window control, bool on);
// The row selected last while it is still selected; -1 when there is none.
int listViewSelectedLast(Window control);

// Date pickers.
bool datePickerGet(Window control, SYSTEMTIME& out);
bool datePickerSet(Window control, const SYSTEMTIME& day);

// ---- Geometry ----------------------------------------------------------------------------

struct Rect {
    int left, top, right, bottom;
};

// Converts a rectangle in dialog units to pixels with the dialog's units
// (1 horizontal unit = 7/4 pixel, 1 vertical unit = 14/8 pixel, rounded).
bool mapDialogRect(Window dialog, Rect& rect);

// Moves of several controls applied together. beginMoves gives null when it cannot.
MoveBatch beginMoves(int expectedCount);
// Adds a move of control to rect (pixels, within its dialog); keeps its place in the order.
bool addMove(MoveBatch batch, Window control, const Rect& rect);
// Applies every move and frees the batch.
bool applyMoves(MoveBatch batch);

}  // namespace platform
