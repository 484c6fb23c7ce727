// Starting the platform, the desktop frame, the screen, and the host's view of the dialogs.
#include "platform/qt/host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/look.h"
#include "platform/qt/objects.h"
#include "platform/qt/screen_state.h"

namespace platform {

namespace qt {

// Starts Qt with a screen widget, either offscreen or inside a desktop frame, and lets a host
// inspect and operate the open dialogs. This single state, made on first use, carries the screen,
// its size, the modal driver and the first-dialog notice to the dialog code. start must run before
// a dialog is shown, and stop takes the screen away again. The calls that imitate a user find
// their target in the given dialog, act on it so that the dialog procedure hears of it, and return
// an empty string or the reason for refusing.
ScreenState& screenState() {
    static ScreenState state;
    return state;
}

QWidget* screenWidget() { return screenState().screen; }

}  // namespace qt

namespace host {

namespace {

using qt::screenState;

// The desktop frame: the screen, magnified by the scale factor, and a rotate control beside it.
class Frame : public QWidget {
public:
    Frame() {
        setWindowTitle(QStringLiteral("Quarrix"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* screen = new QWidget(this);
        screen->setObjectName(QStringLiteral("screen"));
        screen->setFixedSize(screenState().width, screenState().height);
        // Dialog pages are created as children of this widget, and setScreenSize resizes it.
        screenState().screen = screen;
        row->addWidget(screen, 0, Qt::AlignTop);
        auto* side = new QVBoxLayout;
        auto* rotate = new QPushButton(QStringLiteral("\u21bb Rotate"), this);
        rotate->setObjectName(QStringLiteral("rotate"));
        rotate->setFocusPolicy(Qt::NoFocus);
        // Both values are read before the call changes them, so 240 x 320 becomes 320 x 240.
        QObject::connect(rotate, &QPushButton::clicked,
                         [] { setScreenSize(screenState().height, screenState().width); });
        side->addWidget(rotate);
        side->addStretch();
        row->addLayout(side);
        // Ties the frame to its layout's size: it follows the screen when that is rotated, and the
        // user cannot resize it by hand.
        row->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    // Closing the frame ends the program as its OK buttons would.
    void closeEvent(QCloseEvent* event) override {
        while (Window top = topDialog()) endAsOk(top);
        QWidget::closeEvent(event);
    }
};

QApplication* application = nullptr;

// Nested showDialog calls push at the end, so the last entry is the innermost dialog. Null when
// none is listed.
DialogObject* top() {
    auto& open = qt::openDialogs();
    return open.empty() ? nullptr : open.back();
}

// The error is written only when the lookup fails, and callers return it unchanged.
WindowObject* controlOf(Window dialog, int id, std::string& error) {
    Window control = dialogItem(dialog, id);
    if (control == nullptr) error = "no control " + std::to_string(id);
    return control;
}

// An empty string means no objection; a control without a widget also passes.
std::string disabledError(WindowObject* control) {
    if (control->widget && !control->widget->isEnabled()) return "control " + std::to_string(control->id) + " is disabled";
    return {};
}

// Headless, the platform's notes about what an offscreen screen cannot do would only
// clutter the script's error output.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Critical and fatal messages still reach the error output.
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

// The environment variables are set before the QApplication is constructed, because Qt reads them
// then. A scale factor already in the environment takes precedence over the zoom option.
// QApplication keeps the reference to argc, so argc and argv must outlive it.
void start(int& argc, char** argv, const StartOptions& options) {
    if (options.headless) {
        qInstallMessageHandler(quietMessages);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (options.zoom > 1 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));
    }
    // Set before the frame is made, since its constructor takes the screen's size from here.
    screenState().width = options.screenWidth;
    screenState().height = options.screenHeight;
    application = new QApplication(argc, argv);
    qt::applyLook(*application);
    if (options.headless) {
        // Here the screen is its own top-level window, so the window() call in stop works the same
        // with or without a frame.
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("screen"));
        screen->setFixedSize(options.screenWidth, options.screenHeight);
        screenState().screen = screen;
        screen->show();
    } else {
        auto* frame = new Frame;
        frame->show();
    }
}

// Needs the screen made by start, and no dialog still open: a page is a child of the screen but is
// also owned by its dialog. Deleting the top-level window takes the screen with it.
void stop() {
    // The application itself stays until the process ends: the offscreen platform does not
    // free its screen when the application is deleted.
    delete screenState().screen->window();
    // setScreenSize and saveScreenshot test for this null.
    screenState().screen = nullptr;
}

// An explicit platform choice decides first, compared by prefix because the value may carry
// options after the name. Without one, a nonempty X11 or Wayland display variable is enough. A
// headless start sets the platform variable itself, so afterwards the answer is false.
bool displayAvailable() {
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if (!platformName.isEmpty()) return !platformName.startsWith("offscreen") && !platformName.startsWith("minimal");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The new size is stored first because placeDialogFrame reads it from the state. Covered dialogs
// are laid out as well, so they fit when the inner ones close.
void setScreenSize(int width, int height) {
    screenState().width = width;
    screenState().height = height;
    if (QWidget* screen = screenState().screen) screen->setFixedSize(width, height);
    // A copy: a size change may open or close nothing, but the list must not move under us.
    const std::vector<DialogObject*> open = qt::openDialogs();
    // The frame is placed before the event goes out, so the procedure finds the client area at its
    // new size.
    for (DialogObject* dialog : open) {
        qt::placeDialogFrame(dialog);
        qt::deliver(dialog, DialogEventKind::SizeChanged);
    }
}

// The pointer is kept as it is, so the driver must live as long as it is set. Null brings back the
// ordinary event loop for dialogs shown afterwards.
void setModalDriver(ModalDriver* driver) { screenState().driver = driver; }

// showDialog uses the notice up; setting it again arms it for the next dialog to open.
void setFirstDialogNotice(std::function<void(Window)> notice) { screenState().firstDialogNotice = std::move(notice); }

Window topDialog() { return top(); }

// The handle is compared, never dereferenced, so a dialog already destroyed can be asked about.
// One that has ended but is still being torn down counts as closed.
bool isOpen(Window dialog) {
    if (dialog == nullptr) return false;
    for (auto* open : qt::openDialogs())
        if (open == dialog) return !open->ended;
    return false;
}

// Sends the same command as the ok button. If the procedure ends the dialog itself, its own result
// stands; otherwise the dialog is ended with result 1.
void endAsOk(Window dialog) {
    if (!isOpen(dialog)) return;
    qt::deliver(dialog->dialog, DialogEventKind::Command, 1, kClicked);
    if (isOpen(dialog)) endDialog(dialog, 1);
}

// Builds a snapshot of copies that does not follow later changes. The size is that of the client
// area, without title bar and menu bar. The dialog must not be null.
DialogView viewOf(Window dialog) {
    DialogObject* d = dialog->dialog;
    DialogView view{d->layout, qt::toU16(d->caption), d->client->width(), d->client->height(), {}, {}, {}};
    for (auto& control : d->controls) {
        // The values 0, -1 and 0 stay in place for kinds that none of the checks below fills in.
        ControlView c{control->id, control->kind, qt::toU16(qt::controlText(control.get())), control->rect, 0, -1, 0,
                      control->widget && control->widget->isEnabled()};
        if (control->kind == ControlKind::CheckBox) c.checked = checkState(control.get());
        if (control->kind == ControlKind::ComboBox) c.selected = comboSelected(control.get());
        if (control->kind == ControlKind::ListView) c.rows = listViewRowCount(control.get());
        view.controls.push_back(std::move(c));
    }
    if (d->menuBar) {
        // Only the first key with a popup is shown, the same one tapMenuItem picks. Separators and
        // greyed items are kept, so a position in this list is the index to pass there.
        bool popupTaken = false;
        for (auto& key : d->menuBar->keys) {
            view.softKeys.push_back({qt::toU16(key.text), key.command});
            if (key.popup && !popupTaken) {
                popupTaken = true;
                for (auto& item : key.popup->items)
                    view.popup.push_back({qt::toU16(item.text), item.command, item.greyed, item.separator});
            }
        }
    }
    return view;
}

// On false the caller's rows are untouched; otherwise they are replaced.
bool listRows(Window dialog, int id, std::vector<std::vector<std::u16string>>& rows) {
    Window control = dialogItem(dialog, id);
    auto* list = control ? qobject_cast<QTreeWidget*>(control->widget.data()) : nullptr;
    if (list == nullptr) return false;
    rows.clear();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        std::vector<std::u16string> columns;
        // At least one column is read, so a list without declared columns still gives one text per
        // row.
        for (int c = 0; c < std::max(list->columnCount(), 1); ++c) columns.push_back(qt::toU16(list->topLevelItem(r)->text(c)));
        rows.push_back(std::move(columns));
    }
    return true;
}

// Replaces the whole text instead of adding to it, then sends one change notification however long
// the text is.
std::string typeText(Window dialog, int id, const std::u16string& text) {
    std::string error;
    WindowObject* control = controlOf(dialog, id, error);
    if (control == nullptr) return error;
    if (control->kind != ControlKind::Edit && control->kind != ControlKind::ComboBox)
        return "control " + std::to_string(id) + " takes no typing";
    if (auto problem = disabledError(control); !problem.empty()) return problem;
    const QString value = QString::fromUtf16(text.data(), static_cast<int>(text.size()));
    QWidget* widget = control->widget;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(value);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        // With its signals blocked, the widget does not announce the change itself beside the
        // notification delivered below.
        const QSignalBlocker quiet(edit);
        edit->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (!combo->isEditable()) return "combo box " + std::to_string(id) + " has no edit field";
        const QSignalBlocker quiet(combo);
        // The order matters: dropping the selected entry also empties the edit field, so doing it
        // second would wipe the typed text.
        combo->setCurrentIndex(-1);
        combo->setEditText(value);
    }
    qt::deliver(dialog->dialog, DialogEventKind::Notification, id, kNotifyEditChange);
    return {};
}

// Indexes count from 0, so a list of 3 takes 0 to 2. A value of -1 is refused; this call cannot
// clear a selection.
std::string selectEntry(Window dialog, int id, int index) {
    std::string error;
    WindowObject* control = controlOf(dialog, id, error);
    if (control == nullptr) return error;
    if (control->kind != ControlKind::ComboBox) return "control " + std::to_string(id) + " is no list";
    if (auto problem = disabledError(control); !problem.empty()) return problem;
    if (index < 0 || index >= comboCount(control)) return "list " + std::to_string(id) + " has no entry " + std::to_string(index);
    comboSelect(control, index);
    qt::deliver(dialog->dialog, DialogEventKind::Notification, id, kNotifySelectionChange);
    return {};
}

// Clicks the real widget, so whatever is connected to the button runs and nothing is delivered
// here. A disabled button ignores click(), which would pass for success, hence the check before
// it.
std::string tap(Window dialog, int id) {
    std::string error;
    WindowObject* control = controlOf(dialog, id, error);
    if (control == nullptr) return error;
    auto* button = qobject_cast<QAbstractButton*>(control->widget.data());
    if (button == nullptr) return "control " + std::to_string(id) + " is no check box or button";
    if (auto problem = disabledError(control); !problem.empty()) return problem;
    button->click();
    return {};
}

std::string tapMenuItem(Window dialog, int index) {
    DialogObject* d = dialog->dialog;
    MenuObject* popup = nullptr;
    if (d->menuBar)
        for (auto& key : d->menuBar->keys)
            if (key.popup && popup == nullptr) popup = key.popup.get();
    if (popup == nullptr) return "the dialog has no popup menu";
    if (index < 0 || index >= static_cast<int>(popup->items.size())) return "the popup menu has no item " + std::to_string(index);
    // A copy, so nothing here refers into the menu while the command runs.
    const MenuItemObject item = popup->items[static_cast<std::size_t>(index)];
    if (item.separator) return "item " + std::to_string(index) + " is a separator";
    // Tapping a greyed item does nothing, as on screen, and is not reported as an error.
    if (!item.greyed) qt::deliver(d, DialogEventKind::Command, item.command, kClicked);
    return {};
}

// Goes straight to the procedure without checking that a control or menu item has this number. If
// the procedure shows another dialog, the call returns only after that one has closed.
std::string sendCommand(Window dialog, int command) {
    qt::deliver(dialog->dialog, DialogEventKind::Command, command, kClicked);
    return {};
}

// Row -1 stands for a tap beside the rows: it clears the selection and still sends the click. With
// 3 rows, -1 to 2 are accepted.
std::string tapRow(Window dialog, int id, int row) {
    std::string error;
    WindowObject* control = controlOf(dialog, id, error);
    if (control == nullptr) return error;
    auto* list = qobject_cast<QTreeWidget*>(control->widget.data());
    if (list == nullptr) return "control " + std::to_string(id) + " is no list view";
    if (row < -1 || row >= list->topLevelItemCount())
        return "list view " + std::to_string(id) + " has no row " + std::to_string(row);
    if (row == -1) {
        list->clearSelection();
        // clearSelection leaves the current item in place, so that is reset separately.
        list->setCurrentItem(nullptr, 0, QItemSelectionModel::Clear);
    } else {
        // Replaces any earlier selection and marks the row across its columns.
        list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    qt::deliver(dialog->dialog, DialogEventKind::Notification, id, kNotifyClick);
    return {};
}

std::string setDate(Window dialog, int id, int year, int month, int day) {
    std::string error;
    WindowObject* control = controlOf(dialog, id, error);
    if (control == nullptr) return error;
    if (control->kind != ControlKind::DatePicker) return "control " + std::to_string(id) + " is no date picker";
    if (auto problem = disabledError(control); !problem.empty()) return problem;
    SYSTEMTIME now{};
    // Reads the present value first, so the fields not overwritten below, such as the time, go
    // back as they were.
    datePickerGet(control, now);
    now.year = static_cast<uint16_t>(year);
    now.month = static_cast<uint16_t>(month);
    now.day = static_cast<uint16_t>(day);
    // QDate is asked first, so 30 February never reaches the picker. On refusal no notification is
    // sent.
    if (!QDate(year, month, day).isValid() || !datePickerSet(control, now)) return "no such day";
    qt::deliver(dialog->dialog, DialogEventKind::Notification, id, kNotifyDateChange);
    return {};
}

// The image has the screen's logical size whatever the zoom: a 240 x 320 screen gives 240 x 320
// pixels. False means there is no screen or the file could not be written.
bool saveScreenshot(const std::string& path) {
    QWidget* screen = screenState().screen;
    if (screen == nullptr) return false;
    // Lets pending layout and paint events finish, so the picture shows the current state. Other
    // waiting events run here too.
    QApplication::processEvents();
    QImage image(screenState().width, screenState().height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before it is
        // saved.
        QPainter painter(&image);
        screen->render(&painter);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace host

}  // namespace platform
