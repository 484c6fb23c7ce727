// The controls of a dialog as Qt widgets, and the operations of platform/ui.h on them.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "platform/qt/objects.h"

namespace platform {

namespace qt {

// A null pointer gives an empty string, so callers need no test of their own. Other text must end
// in a zero unit, since no length is passed to fromUtf16.
QString toQString(const char16_t* text) {
    if (text == nullptr) return {};
    return QString::fromUtf16(text);
}

// The length comes from size() rather than from a search for the terminator, so a zero unit inside
// the text is kept. The result owns its units and may outlive the QString.
std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// States are the device's numbers: 0 unticked, 1 ticked, 2 grey. A three-state box goes 0, 1, 2
// and back to 0 through the remainder; on other boxes 0 becomes 1 and anything else, a stray 2
// included, becomes 0.
int nextCheckState(uint32_t style, int state) {
    const bool threeState = (style & kButtonTypeMask) == kButtonAutoThreeState;
    if (threeState) return (state + 1) % 3;
    return state == 0 ? 1 : 0;
}

namespace {

// A check box that moves through its states in the device's order (unticked, ticked, grey)
// rather than Qt's (unticked, grey, ticked).
class DeviceCheckBox : public QCheckBox {
public:
    DeviceCheckBox(uint32_t style, QWidget* parent) : QCheckBox(parent), style_(style) {
        // The button type is a value within a masked field, not a flag bit, so it is masked out
        // and compared whole.
        setTristate((style & kButtonTypeMask) == kButtonAutoThreeState);
    }

protected:
    // Qt calls this when the box is clicked. Qt numbers partly checked as 1 and checked as 2, the
    // other way round from the device, so the state is translated to a device number and the
    // result translated back through the table. A ticked three-state box gives now = 1, then 2,
    // which is Qt::PartiallyChecked.
    void nextCheckState() override {
        static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
        const int now = checkState() == Qt::Checked ? 1 : checkState() == Qt::PartiallyChecked ? 2 : 0;
        // The qt:: prefix is needed: inside the class the bare name finds this member, which takes
        // no arguments.
        setCheckState(states[qt::nextCheckState(style_, now)]);
    }

private:
    // The style the box was created with. setControlStyle changes the WindowObject's copy and not
    // this one, so the order of states stays as it was at creation.
    uint32_t style_;
};

// A check box whose long label wraps: Qt's own box does not wrap, so the text goes to a
// label beside an unlabelled box, and a tap on the label taps the box.
class WrappingCheckBox : public DeviceCheckBox {
public:
    // The label is a child of the box and is deleted with it. Being transparent to the mouse, it
    // lets a tap fall through to the box, which then changes state as usual.
    WrappingCheckBox(uint32_t style, QWidget* parent) : DeviceCheckBox(style, parent) {
        label_ = new QLabel(this);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The text goes to the label and not to the button's own text, which Qt would draw a second
    // time on one line. That is why controlText and setControlText must test for this class before
    // QAbstractButton.
    void setWrappedText(const QString& text) {
        text_ = text;
        label_->setText(text);
    }
    QString wrappedText() const { return text_; }

protected:
    // The label takes all but the strip on the left where the box itself is drawn: in a control
    // 200 wide it starts at 18 and is 182 wide.
    void resizeEvent(QResizeEvent* event) override {
        DeviceCheckBox::resizeEvent(event);
        const int indicator = 18;
        label_->setGeometry(indicator, 0, width() - indicator, height());
    }
    // Qt would accept presses on the indicator and the button's own text only, and that text is
    // empty here, so the whole widget is made to count.
    bool hitButton(const QPoint&) const override { return true; }

private:
    QLabel* label_;
    QString text_;
};

// Serves both creation and setControlStyle, so a label restyled later lines up as a new one would.
// Any alignment value other than centre or right falls back to left.
Qt::Alignment staticAlignment(uint32_t style) {
    switch (style & kStaticAlignMask) {
    case kStaticCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case kStaticRight: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A tap on a list view reports on release, on a row or on empty space alike. The report is
// posted with the list as its context: a dialog that ends in the meantime deletes its widgets
// before its DialogObject, which cancels the report instead of leaving it a dangling dialog.
class ListTapFilter : public QObject {
public:
    // The list becomes the filter's parent and deletes it, so the caller that creates it with new
    // keeps no pointer.
    ListTapFilter(DialogObject* dialog, int id, QWidget* list) : QObject(list), dialog_(dialog), id_(id), list_(list) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter sees the release before the list does. Posting the report with a zero timer
        // lets the list finish its own handling, selection included, before the dialog hears of
        // the tap.
        if (event->type() == QEvent::MouseButtonRelease) {
            // Copied to locals so that the posted lambda holds no pointer to the filter.
            DialogObject* dialog = dialog_;
            const int id = id_;
            QTimer::singleShot(0, list_, [dialog, id] { deliver(dialog, DialogEventKind::Notification, id, kNotifyClick); });
        }
        // False passes the event on; otherwise the list would never see the release.
        return false;
    }

private:
    DialogObject* dialog_;
    int id_;
    QWidget* list_;  // this filter's parent: it lives exactly as long
};

// Builds the widget for one template entry, owned by parent. Starting values are set before the
// signals are connected, so creating a control reports nothing to the dialog. The lambdas capture
// the dialog pointer, which must therefore stay valid for as long as the widget can emit.
QWidget* makeWidget(DialogObject* dialog, const ControlTemplate& entry, QWidget* parent) {
    const QString text = toQString(entry.text);
    const int id = entry.id;
    switch (entry.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(parent);
        // The device's static text is never markup: a file name such as "<b>.doc" shows as it is.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setWordWrap(true);
        label->setAlignment(staticAlignment(entry.style));
        return label;
    }
    case ControlKind::Edit: {
        if (entry.style & kEditMultiLine) {
            auto* edit = new QPlainTextEdit(text, parent);
            edit->setFrameShape((entry.exStyle & kExStyleClientEdge) ? QFrame::StyledPanel : QFrame::NoFrame);
            // textChanged also fires when the program sets the text, so setControlText has to
            // block signals for this widget. The single-line field uses textEdited, which fires
            // for the user's typing alone.
            QObject::connect(edit, &QPlainTextEdit::textChanged, [dialog, id] {
                deliver(dialog, DialogEventKind::Notification, id, kNotifyEditChange);
            });
            return edit;
        }
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame((entry.style & kStyleBorder) != 0);
        QObject::connect(edit, &QLineEdit::textEdited, [dialog, id] {
            deliver(dialog, DialogEventKind::Notification, id, kNotifyEditChange);
        });
        return edit;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // Only the drop-down type gets an edit field; any other combo type becomes a plain choice
        // from the list.
        const bool withEdit = (entry.style & kComboTypeMask) == kComboDropDown;
        combo->setEditable(withEdit);
        if (withEdit) {
            // Enter must not add the typed text to the list, and without a completer nothing is
            // filled in behind the user's typing.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            // QComboBox picks the entry matching the typed text when the field loses focus or
            // Enter is pressed, and reports it as chosen; on the device only a choice from the
            // list chooses. Typed text stays typed, with no entry selected.
            QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
            // Typing into the edit field leaves no entry selected, as on the device.
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [dialog, id, combo](const QString& typed) {
                // Clearing the index also empties the edit field, and putting the text back moves
                // the cursor to its end. Both are restored in that order, so that typing in the
                // middle of a word carries on where it was. Neither call emits textEdited, so this
                // does not call itself.
                const int cursor = combo->lineEdit()->cursorPosition();
                combo->setCurrentIndex(-1);
                combo->setEditText(typed);
                combo->lineEdit()->setCursorPosition(cursor);
                deliver(dialog, DialogEventKind::Notification, id, kNotifyEditChange);
            });
        }
        combo->setCurrentIndex(-1);
        // activated comes from the user's choice and not from setCurrentIndex, so comboSelect
        // causes no notification.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), [dialog, id] {
            deliver(dialog, DialogEventKind::Notification, id, kNotifySelectionChange);
        });
        return combo;
    }
    case ControlKind::CheckBox: {
        DeviceCheckBox* box;
        if (entry.style & kButtonMultiLine) {
            auto* wrapping = new WrappingCheckBox(entry.style, parent);
            wrapping->setWrappedText(text);
            box = wrapping;
        } else {
            box = new DeviceCheckBox(entry.style, parent);
            box->setText(text);
        }
        // Qt emits clicked after the state has moved on, so a handler that calls checkState reads
        // the new state. Setting the state from the program does not emit it.
        QObject::connect(box, &QAbstractButton::clicked, [dialog, id] {
            deliver(dialog, DialogEventKind::Command, id, kClicked);
        });
        return box;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        QObject::connect(button, &QAbstractButton::clicked, [dialog, id] {
            deliver(dialog, DialogEventKind::Command, id, kClicked);
        });
        return button;
    }
    case ControlKind::ListView: {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        // A new QTreeWidget has one column already; it is removed so that the columns are just
        // those added by listViewInsertColumn.
        list->setColumnCount(0);
        list->setSelectionMode((entry.style & kListViewSingleSelection) ? QAbstractItemView::SingleSelection
                                                                       : QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectItems);
        list->setUniformRowHeights(true);
        list->setFrameShape((entry.style & kStyleBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
        // Keeps the last column at the width it was given instead of filling the list.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionsMovable(false);
        // Mouse events of an item view arrive at its viewport, so a filter on the list itself
        // would miss the taps.
        list->viewport()->installEventFilter(new ListTapFilter(dialog, id, list));
        return list;
    }
    case ControlKind::DatePicker: {
        auto* picker = new QDateEdit(QDateTime::currentDateTime().date(), parent);
        picker->setDisplayFormat(QStringLiteral("M/d/yy"));
        picker->setCalendarPopup(true);
        // The widget holds a date for editing but the device's picker also carries a time of day,
        // so that is kept beside it as a property. datePickerGet joins the two; a new date picked
        // by the user leaves the time as it was.
        picker->setProperty("quarrixTime", QTime::currentTime());
        QObject::connect(picker, &QDateEdit::userDateChanged, [dialog, id] {
            deliver(dialog, DialogEventKind::Notification, id, kNotifyDateChange);
        });
        return picker;
    }
    }
    // A kind without a case still gets an empty widget, because createControl uses the result
    // without testing it.
    return new QWidget(parent);
}

// Gives null for a null control, for one without a widget and for a widget of another class, so
// callers need one test for all three.
template <typename W>
W* as(Window control) {
    if (control == nullptr) return nullptr;
    return qobject_cast<W*>(control->widget.data());
}

}  // namespace

// The wrapping check box comes first because it is also a QAbstractButton, whose own text is
// empty. It is found with dynamic_cast since the class has no Q_OBJECT for qobject_cast to go by.
// A date reads as ISO text, such as 2024-03-09, whatever the picker displays; a list view gives an
// empty string.
QString controlText(Window control) {
    if (control == nullptr || !control->widget) return {};
    QWidget* widget = control->widget;
    if (auto* box = dynamic_cast<WrappingCheckBox*>(widget)) return box->wrappedText();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return edit->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* picker = qobject_cast<QDateEdit*>(widget)) return picker->date().toString(Qt::ISODate);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    return {};
}

// The caller owns the returned object, while the widget belongs to the dialog's client widget. The
// widget must exist before placeControl, which would otherwise record the rectangle and move
// nothing.
std::unique_ptr<WindowObject> createControl(DialogObject* dialog, const ControlTemplate& entry) {
    auto control = std::make_unique<WindowObject>();
    control->dialog = dialog;
    control->kind = entry.kind;
    control->id = entry.id;
    control->style = entry.style;
    control->exStyle = entry.exStyle;
    control->widget = makeWidget(dialog, entry, dialog->client);
    control->widget->setObjectName(QStringLiteral("control%1").arg(entry.id));
    // The template gives a position and a size, Rect holds edges: x 10 with width 50 becomes left
    // 10 and right 60.
    Rect rect{entry.x, entry.y, entry.x + entry.width, entry.y + entry.height};
    mapDialogRect(dialog, rect);
    placeControl(control.get(), rect);
    // Qt leaves a child hidden when it is added to a parent already on screen, so it is shown
    // explicitly.
    control->widget->show();
    return control;
}

// control->rect keeps the full rectangle asked for, even where the widget is made lower, so the
// two heights can differ for a combo box.
void placeControl(WindowObject* control, const Rect& rect) {
    control->rect = rect;
    int height = rect.bottom - rect.top;
    // The dropped-down part of a combo box shows only when it is open.
    if (control->kind == ControlKind::ComboBox) height = std::min(height, kComboFieldHeight);
    if (control->widget) control->widget->setGeometry(rect.left, rect.top, rect.right - rect.left, height);
}

}  // namespace qt

using qt::as;
using qt::toQString;

// A dialog's window points to itself as its dialog while a control points to its owner, so passing
// a control gives null. With duplicate ids the first control in the list wins.
Window dialogItem(Window dialog, int id) {
    if (dialog == nullptr || dialog->dialog != dialog) return nullptr;
    for (auto& control : dialog->dialog->controls)
        if (control->id == id) return control.get();
    return nullptr;
}

// width counts units with the terminator included. With width 0 nothing is written; otherwise out
// must be valid and ends up terminated, even for a missing control. Returns the units before the
// terminator.
std::size_t getControlText(Window control, char16_t* out, std::size_t width) {
    if (width == 0) return 0;
    out[0] = 0;
    if (control == nullptr || !control->widget) return 0;
    const QString text = qt::controlText(control);
    // With width 4, "abcdef" is cut to "abc". If the last unit kept is the first half of a
    // surrogate pair, one more is dropped: "x" and an emoji are three units, and width 3 hands out
    // just "x".
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), width - 1);
    // Half a character is never handed out.
    if (length < static_cast<std::size_t>(text.size()) && length > 0 && text.at(static_cast<int>(length) - 1).isHighSurrogate())
        --length;
    for (std::size_t i = 0; i < length; ++i) out[i] = text.at(static_cast<int>(i)).unicode();
    out[length] = 0;
    return length;
}

// Null text clears the control. No change made here is reported to the dialog as typing. Kinds
// without a branch, such as list views and date pickers, are left alone.
void setControlText(Window control, const char16_t* text) {
    if (control == nullptr || !control->widget) return;
    const QString value = toQString(text);
    QWidget* widget = control->widget;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(value);
        // A text set by the program shows from its start, as the device's edit boxes do: a
        // sender or subject longer than its box shows its beginning, not its end.
        line->setCursorPosition(0);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const QSignalBlocker quiet(edit);  // a program's own change is no typing
        edit->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A combo box without an edit field ignores the text; its choice is set with comboSelect.
        if (combo->isEditable()) combo->setEditText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(value);
    else if (auto* box = dynamic_cast<qt::WrappingCheckBox*>(widget)) box->setWrappedText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(value);
}

// Answers in the device's numbers, as nextCheckState uses them; anything that is not a check box
// counts as unticked.
int checkState(Window control) {
    auto* box = as<QCheckBox>(control);
    if (box == nullptr) return 0;
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void setCheckState(Window control, int state) {
    auto* box = as<QCheckBox>(control);
    if (box == nullptr) return;
    // Qt makes a box three-state as soon as it is set to partly checked, so on a two-state box
    // grey becomes ticked instead.
    if (state == 2 && !box->isTristate()) state = 1;
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void enableControl(Window control, bool enabled) {
    if (control != nullptr && control->widget) control->widget->setEnabled(enabled);
}

// The new style is recorded for each kind of control, but only a label's alignment follows it at
// once; other widgets keep the look and behaviour they were created with.
void setControlStyle(Window control, uint32_t style, uint32_t exStyle) {
    if (control == nullptr) return;
    control->style = style;
    control->exStyle = exStyle;
    if (auto* label = as<QLabel>(control)) label->setAlignment(qt::staticAlignment(style));
}

int comboInsert(Window control, int position, const char16_t* text) {
    auto* combo = as<QComboBox>(control);
    if (combo == nullptr) return -1;
    const int count = combo->count();
    // Out of range means at the end: with three entries, both -1 and 7 become 3, which is also
    // what is returned.
    if (position < 0 || position > count) position = count;
    const QSignalBlocker quiet(combo);
    // Read before inserting, because Qt chooses the first entry put into an empty list by itself,
    // which would overwrite the typed text.
    const int selected = combo->currentIndex();
    const QString shown = combo->currentText();
    combo->insertItem(position, toQString(text));
    // Inserting never chooses an entry: the list keeps what it showed.
    if (selected < 0) {
        // Undoing Qt's choice empties the edit field, so the text is put back afterwards. An entry
        // that was already selected needs nothing: Qt follows it, so inserting above index 2 makes
        // it index 3.
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(shown);
    }
    return position;
}

int comboCount(Window control) {
    auto* combo = as<QComboBox>(control);
    return combo == nullptr ? 0 : combo->count();
}

int comboSelected(Window control) {
    auto* combo = as<QComboBox>(control);
    return combo == nullptr ? -1 : combo->currentIndex();
}

// A negative index clears the choice; one past the end, such as 3 in a list of three, changes
// nothing.
void comboSelect(Window control, int index) {
    auto* combo = as<QComboBox>(control);
    if (combo == nullptr || index >= combo->count()) return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index < 0 ? -1 : index);
}

// QTreeWidget can only add columns at the end, so the headings are collected, the new one is put
// in its place and all are written again. Only headings shift: cell texts and widths stay with
// their column numbers.
void listViewInsertColumn(Window control, int index, const char16_t* heading, int widthPixels) {
    auto* list = as<QTreeWidget>(control);
    if (list == nullptr) return;
    QStringList headings;
    for (int c = 0; c < list->columnCount(); ++c) headings << list->headerItem()->text(c);
    if (index < 0 || index > headings.size()) index = static_cast<int>(headings.size());
    headings.insert(index, toQString(heading));
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    list->headerItem()->setTextAlignment(index, Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(index, widthPixels);
}

// The text goes to the first column; listViewSetText fills the others using the returned row. The
// list takes ownership of the item.
int listViewInsertRow(Window control, int position, const char16_t* text) {
    auto* list = as<QTreeWidget>(control);
    if (list == nullptr) return -1;
    const int count = list->topLevelItemCount();
    if (position < 0 || position > count) position = count;
    auto* item = new QTreeWidgetItem;
    item->setText(0, toQString(text));
    list->insertTopLevelItem(position, item);
    return position;
}

void listViewSetText(Window control, int row, int column, const char16_t* text) {
    auto* list = as<QTreeWidget>(control);
    // The row is checked because topLevelItem returns null for one that does not exist.
    if (list == nullptr || row < 0 || row >= list->topLevelItemCount() || column < 0) return;
    list->topLevelItem(row)->setText(column, toQString(text));
}

// Removes the rows; the columns and their headings stay.
void listViewDeleteAll(Window control) {
    if (auto* list = as<QTreeWidget>(control)) list->clear();
}

int listViewRowCount(Window control) {
    auto* list = as<QTreeWidget>(control);
    return list == nullptr ? 0 : list->topLevelItemCount();
}

void listViewSetFullRowSelect(Window control, bool on) {
    if (auto* list = as<QTreeWidget>(control))
        list->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// While off, changes to the list are not painted. Turning it on again makes Qt repaint, so each
// call with false needs a later one with true.
void listViewSetRedraw(Window control, bool on) {
    if (auto* list = as<QTreeWidget>(control)) list->setUpdatesEnabled(on);
}

// Looks at the current item, the one last moved to, and not through the whole selection. If that
// item has been deselected the answer is -1, even while other rows are still selected.
int listViewSelectedLast(Window control) {
    auto* list = as<QTreeWidget>(control);
    if (list == nullptr) return -1;
    QTreeWidgetItem* item = list->currentItem();
    if (item == nullptr || !item->isSelected()) return -1;
    return list->indexOfTopLevelItem(item);
}

bool datePickerGet(Window control, SYSTEMTIME& out) {
    auto* picker = as<QDateEdit>(control);
    if (picker == nullptr) return false;
    const QDate day = picker->date();
    const QTime time = picker->property("quarrixTime").toTime();
    out.year = static_cast<uint16_t>(day.year());
    out.month = static_cast<uint16_t>(day.month());
    out.day = static_cast<uint16_t>(day.day());
    // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME Sunday as 0: the remainder turns 7 into 0
    // and leaves the rest.
    out.dayOfWeek = static_cast<uint16_t>(day.dayOfWeek() % 7);
    out.hour = static_cast<uint16_t>(time.hour());
    out.minute = static_cast<uint16_t>(time.minute());
    out.second = static_cast<uint16_t>(time.second());
    out.milliseconds = static_cast<uint16_t>(time.msec());
    return true;
}

// A date that does not exist, such as 31 February, is refused before anything changes. The given
// dayOfWeek is not used. Signals are blocked so that the dialog gets no notification of a change
// it made itself.
bool datePickerSet(Window control, const SYSTEMTIME& day) {
    auto* picker = as<QDateEdit>(control);
    const QDate date(day.year, day.month, day.day);
    if (picker == nullptr || !date.isValid()) return false;
    const QSignalBlocker quiet(picker);
    picker->setDate(date);
    picker->setProperty("quarrixTime", QTime(day.hour, day.minute, day.second, day.milliseconds));
    return true;
}

}  // namespace platform
