// The shell around a dialog: title bar with OK, soft keys and their popup menus.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "platform/qt/objects.h"

namespace platform {

namespace qt {

// Needs dialog->menuBar and the page in place. The buttons hold plain pointers to the keys'
// popups, so the widget must not outlive its MenuBarObject.
void buildMenuBarWidget(DialogObject* dialog) {
    MenuBarObject* bar = dialog->menuBar.get();
    bar->widget = new QWidget(dialog->page.get());
    bar->widget->setObjectName(QStringLiteral("menuBar"));
    bar->widget->setAttribute(Qt::WA_StyledBackground);
    for (auto& key : bar->keys) {
        auto* button = new QPushButton(key.text, bar->widget);
        button->setObjectName(QStringLiteral("softKey"));
        // Tapping a key leaves the keyboard focus in the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        MenuObject* popup = key.popup.get();
        const int command = key.command;
        QObject::connect(button, &QPushButton::clicked, [dialog, popup, command, button] {
            if (popup != nullptr) popUpMenu(dialog, popup, button);
            else deliver(dialog, DialogEventKind::Command, command, kClicked);
        });
    }
    // A child added to a page already visible stays hidden until it is shown.
    bar->widget->show();
    placeDialogFrame(dialog);
}

// Builds the menu anew from the items at each opening, so items inserted or removed since then
// appear.
void popUpMenu(DialogObject* dialog, MenuObject* menu, QWidget* anchor) {
    QMenu popup(anchor);
    popup.setObjectName(QStringLiteral("popup"));
    for (const auto& item : menu->items) {
        if (item.separator) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(item.text);
        action->setEnabled(!item.greyed);
        action->setData(item.command);
    }
    const QSize size = popup.sizeHint();
    // The menu's bottom right corner meets the key's top right: for a key 60 wide and a menu of
    // 100 by 80, the offset is (-40, -80). Dismissing the menu gives null, and no command is sent.
    QAction* chosen = popup.exec(anchor->mapToGlobal(QPoint(anchor->width() - size.width(), -size.height())));
    if (chosen != nullptr) deliver(dialog, DialogEventKind::Command, chosen->data().toInt(), kClicked);
}

}  // namespace qt

bool fullScreenSetup(Window dialog, unsigned flags) {
    if (dialog == nullptr) return false;
    DialogObject* d = dialog->dialog;
    d->okButton->setVisible((flags & kShellOkButton) != 0);
    qt::placeDialogFrame(d);
    return true;
}

// A failed lookup returns null and leaves the present bar as it was. The dialog owns the bar
// returned, which the next successful call destroys.
MenuBar createMenuBar(Window dialog, Instance instance, int number, unsigned flags) {
    if (dialog == nullptr || instance == nullptr) return nullptr;
    DialogObject* d = dialog->dialog;
    const MenuBarTemplate* entry = nullptr;
    for (const auto& bar : instance->menuBars)
        if (bar.number == number) entry = &bar;
    const bool fromMenu = (flags & kMenuBarFromMenu) != 0;
    if (entry == nullptr || entry->fromMenu != fromMenu) return nullptr;
    // Before the old bar's object goes, as its buttons point into that object's popups.
    if (d->menuBar && d->menuBar->widget) delete d->menuBar->widget;
    auto bar = std::make_unique<MenuBarObject>();
    bar->number = number;
    for (const auto& key : entry->keys) {
        SoftKeyObject soft;
        soft.text = qt::toQString(key.text);
        soft.command = key.command;
        // Without items the popup stays null, which makes the key send its command.
        if (!key.popup.empty()) {
            soft.popup = std::make_unique<MenuObject>();
            for (const auto& item : key.popup)
                soft.popup->items.push_back(
                    {qt::toQString(item.text), item.command, item.greyed, item.text == nullptr});
        }
        bar->keys.push_back(std::move(soft));
    }
    // Stored first, because buildMenuBarWidget reads the bar from the dialog.
    d->menuBar = std::move(bar);
    qt::buildMenuBarWidget(d);
    return d->menuBar.get();
}

// Null also when the matching key has no popup.
Menu menuBarPopup(MenuBar bar, int softKeyCommand) {
    if (bar == nullptr) return nullptr;
    for (auto& key : bar->keys)
        if (key.command == softKeyCommand) return key.popup.get();
    return nullptr;
}

bool insertMenuItem(Menu menu, int position, int command, const char16_t* text, bool greyed) {
    if (menu == nullptr) return false;
    const int count = static_cast<int>(menu->items.size());
    // With 3 items, position 1 inserts before the second, while -1 or 7 becomes 3 and appends.
    if (position < 0 || position > count) position = count;
    menu->items.insert(menu->items.begin() + position, MenuItemObject{qt::toQString(text), command, greyed, false});
    return true;
}

bool removeMenuItem(Menu menu, int command) {
    if (menu == nullptr) return false;
    for (auto it = menu->items.begin(); it != menu->items.end(); ++it) {
        // Separators carry a command number too, so they are passed over; only the first match is
        // removed.
        if (!it->separator && it->command == command) {
            menu->items.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace platform
