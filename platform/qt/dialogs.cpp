// Modal dialogs built from layout tables, their events, geometry and the screen.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "platform/qt/objects.h"
#include "platform/qt/screen_state.h"
#include "platform/screen.h"

namespace platform {

namespace qt {

// Runs modal dialogs on a single screen. showDialog builds a page from a layout table, puts the
// dialog at the end of this list, sends events to its procedure through deliver, and blocks until
// endDialog marks it ended. The list owns nothing: each entry belongs to the showDialog call that
// pushed it and is erased before that call returns, so nested dialogs stack with the innermost
// last. Control moves are collected in a batch and carried out together by applyMoves.
std::vector<DialogObject*>& openDialogs() {
    static std::vector<DialogObject*> dialogs;
    return dialogs;
}

// Events to an ended dialog are dropped here, so callers may deliver several in a row without
// checking whether an earlier one closed the dialog.
void deliver(DialogObject* dialog, DialogEventKind kind, int id, int code) {
    if (dialog == nullptr || dialog->ended || dialog->procedure == nullptr) return;
    // A command may run a whole search before it returns: show that the device is busy.
    const bool busy = kind == DialogEventKind::Command;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog->procedure(dialog, DialogEvent{kind, id, code});
    if (busy) QApplication::restoreOverrideCursor();
}

// Reads the size from the screen state, so that must be updated first. At width 240 the ok button
// starts at 240 - 28 - 3 = 209 and the caption runs from 6 to 206, leaving a gap of 3 between
// them.
void placeDialogFrame(DialogObject* dialog) {
    const int width = screenState().width;
    const int height = screenState().height;
    dialog->page->setGeometry(0, 0, width, height);
    dialog->titleBar->setGeometry(0, 0, width, kTitleBarHeight);
    const int okWidth = 28;
    dialog->okButton->setGeometry(width - okWidth - 3, 3, okWidth, kTitleBarHeight - 6);
    dialog->captionLabel->setGeometry(6, 0, width - okWidth - 12, kTitleBarHeight);
    const int bottom = dialog->menuBar ? height - kMenuBarHeight : height;
    dialog->client->setGeometry(0, kTitleBarHeight, width, bottom - kTitleBarHeight);
    if (dialog->menuBar && dialog->menuBar->widget) {
        QWidget* bar = dialog->menuBar->widget;
        bar->setGeometry(0, height - kMenuBarHeight, width, kMenuBarHeight);
        const auto keys = bar->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        // No keys would mean division by zero. The division drops the remainder: 7 keys on 240
        // pixels are 34 wide each and leave 2 pixels free at the right.
        const int keyWidth = keys.isEmpty() ? 0 : width / static_cast<int>(keys.size());
        for (int i = 0; i < keys.size(); ++i) keys[i]->setGeometry(i * keyWidth, 0, keyWidth, kMenuBarHeight);
    }
}

namespace {

void buildPage(DialogObject* dialog) {
    dialog->page.reset(new QWidget(screenWidget()));
    dialog->page->setObjectName(QStringLiteral("page"));
    dialog->page->setAutoFillBackground(true);
    dialog->titleBar = new QWidget(dialog->page.get());
    dialog->titleBar->setObjectName(QStringLiteral("titleBar"));
    dialog->titleBar->setAttribute(Qt::WA_StyledBackground);
    dialog->captionLabel = new QLabel(dialog->caption, dialog->titleBar);
    dialog->captionLabel->setObjectName(QStringLiteral("caption"));
    dialog->okButton = new QPushButton(QStringLiteral("ok"), dialog->titleBar);
    dialog->okButton->setObjectName(QStringLiteral("okButton"));
    // Tapping the button leaves the focus in the control being worked on.
    dialog->okButton->setFocusPolicy(Qt::NoFocus);
    dialog->okButton->hide();  // until the full-screen set-up asks for it
    // The handler keeps a raw pointer, which holds because the page, and the button with it, is
    // destroyed before the dialog object.
    QObject::connect(dialog->okButton, &QPushButton::clicked,
                     [dialog] { deliver(dialog, DialogEventKind::Command, 1, kClicked); });
    dialog->client = new QWidget(dialog->page.get());
    dialog->client->setObjectName(QStringLiteral("client"));
    dialog->widget = dialog->page.get();
    placeDialogFrame(dialog);
}

}  // namespace

}  // namespace qt

const DialogTemplate* loadDialogTemplate(Instance instance, int number) {
    if (instance == nullptr) return nullptr;
    // The result points into the instance's own table and must not be freed. With duplicate
    // numbers the first entry wins.
    for (const auto& dialog : instance->dialogs)
        if (dialog.number == number) return &dialog;
    return nullptr;
}

// Returns the value given to endDialog, or -1 at once if the instance has no such layout.
intptr_t showDialog(Instance instance, int layout, Window parent, DialogProcedure procedure) {
    const DialogTemplate* entry = loadDialogTemplate(instance, layout);
    if (entry == nullptr) return -1;
    auto dialog = std::make_unique<DialogObject>();
    // Functions taking a Window go through its dialog field; pointing it at itself lets the
    // dialog's own handle work there too.
    dialog->dialog = dialog.get();
    dialog->instance = instance;
    dialog->layout = layout;
    dialog->caption = qt::toQString(entry->caption);
    dialog->procedure = procedure;
    dialog->parent = parent != nullptr ? parent->dialog : nullptr;
    qt::buildPage(dialog.get());
    for (const auto& control : entry->controls) dialog->controls.push_back(qt::createControl(dialog.get(), control));

    auto& open = qt::openDialogs();
    // Listed before Initialise, so that topDialog, isOpen and a change of screen size already find
    // the dialog while its procedure sets it up.
    open.push_back(dialog.get());
    QWidget* page = dialog->page.get();
    qt::deliver(dialog.get(), DialogEventKind::Initialise);
    // The full-screen set-up during initialisation resized the dialog.
    qt::deliver(dialog.get(), DialogEventKind::SizeChanged);
    page->show();
    page->raise();
    // The notice is taken out of the state before it runs, so a dialog opened from inside it does
    // not trigger it again.
    if (auto notice = std::exchange(qt::screenState().firstDialogNotice, nullptr); notice && !dialog->ended)
        notice(dialog.get());
    // A dialog ended during set-up must not enter the loop: endDialog had no loop to quit then,
    // and exec would wait on.
    if (!dialog->ended) {
        if (qt::screenState().driver != nullptr) {
            // With a driver the loop pointer stays null, so endDialog merely sets the ended flag
            // and the driver has to watch for it.
            qt::screenState().driver->runWhileOpen(dialog.get());
        } else {
            QEventLoop loop;
            dialog->loop = &loop;
            // The user works in this dialog: no busy cursor of the command that opened it.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            loop.exec();
            QApplication::restoreOverrideCursor();
            dialog->loop = nullptr;
        }
    }
    // Also covers a driver or loop that returned without endDialog; from here deliver drops
    // further events.
    dialog->ended = true;
    const intptr_t result = dialog->result;
    // Destroyed reaches the procedure even though the dialog has ended.
    if (procedure != nullptr) procedure(dialog.get(), DialogEvent{DialogEventKind::Destroyed, 0, 0});
    open.erase(std::find(open.begin(), open.end(), dialog.get()));
    dialog->controls.clear();
    dialog->page.reset();
    return result;
}

// Only the first call counts; later results are ignored. Nothing is freed here, so a procedure may
// go on using its dialog after ending it. If an inner dialog is still open, the outer loop returns
// only after the inner one has.
void endDialog(Window dialog, intptr_t result) {
    if (dialog == nullptr || dialog->dialog == nullptr) return;
    DialogObject* d = dialog->dialog;
    if (d->ended) return;
    d->ended = true;
    d->result = result;
    if (d->loop != nullptr) d->loop->quit();
}

// Changes the number that viewOf reports; the controls are not rebuilt.
void setDialogLayoutNumber(Window dialog, int layout) {
    if (dialog != nullptr) dialog->dialog->layout = layout;
}

// Focus goes to the first enabled, focusable, non-static control in layout order. The list of open
// dialogs keeps its order, so topDialog gives the same answer as before.
void bringToForeground(Window dialog) {
    if (dialog == nullptr) return;
    DialogObject* d = dialog->dialog;
    d->page->raise();
    for (auto& control : d->controls) {
        if (control->widget && control->widget->isEnabled() && control->widget->focusPolicy() != Qt::NoFocus &&
            control->kind != ControlKind::Static) {
            control->widget->setFocus();
            break;
        }
    }
}

// Converts all four edges in place, horizontally by 7/4 and vertically by 14/8. A horizontal 5
// becomes (35 + 2) / 4 = 9. On false the rectangle is unchanged.
bool mapDialogRect(Window dialog, Rect& rect) {
    if (dialog == nullptr) return false;
    // Rounded like the device's multiply-then-divide.
    auto horizontal = [](int units) { return (units * 7 + (units >= 0 ? 2 : -2)) / 4; };
    // Division truncates toward zero, so the added half takes the sign of the value: -5 gives (-70
    // - 4) / 8 = -9, mirroring 9 for 5.
    auto vertical = [](int units) { return (units * 14 + (units >= 0 ? 4 : -4)) / 8; };
    rect = Rect{horizontal(rect.left), vertical(rect.top), horizontal(rect.right), vertical(rect.bottom)};
    return true;
}

struct MoveBatchObject {
    std::vector<std::pair<Window, Rect>> moves;
};

// The count only reserves memory and is no limit. Pass the batch to applyMoves exactly once, even
// if no move was added, since that call frees it.
MoveBatch beginMoves(int expectedCount) {
    if (expectedCount < 0) return nullptr;
    auto batch = std::make_unique<MoveBatchObject>();
    batch->moves.reserve(static_cast<std::size_t>(expectedCount));
    return batch.release();  // to the caller, until applyMoves
}

// The rectangle is copied but the control is held by handle, so the control must live until
// applyMoves.
bool addMove(MoveBatch batch, Window control, const Rect& rect) {
    if (batch == nullptr || control == nullptr) return false;
    batch->moves.emplace_back(control, rect);
    return true;
}

// Takes the batch over and frees it on return; the handle must not be used again. Moves run in the
// order they were added.
bool applyMoves(MoveBatch batch) {
    const std::unique_ptr<MoveBatchObject> owned(batch);
    if (owned == nullptr) return false;
    for (auto& [control, rect] : owned->moves) qt::placeControl(control, rect);
    return true;
}

int screenWidth() { return qt::screenState().width; }
int screenHeight() { return qt::screenState().height; }

}  // namespace platform
