#include "shell/main_window.h"

#include "pim/pim_session.h"
#include "resources/resource_ids.h"
#include "shell/dialog_layout.h"
#include "shell/menu_dialogs.h"
#include "shell/search_run.h"

namespace quarrix {

ItemType currentType = ItemType::None;
int optionsCommand = kCommandNoOptions;

namespace {

platform::MenuBar mainMenuBar = nullptr;

struct OptionsItem {
    const char16_t* text;
    int command;
    bool greyed;
};

// The first popup item for each type, in the order of the types.
constexpr OptionsItem optionsItems[kItemTypeCount] = {
    {u"1 Options", kCommandNoOptions, true},
    {u"1 File Option", kCommandFileOptions, false},
    {u"1 Tasks Option", kCommandTaskOptions, false},
    {u"1 Appointment Option", kCommandAppointmentOptions, false},
    {u"1 Contact Option", kCommandContactOptions, false},
    {u"1 Options", kCommandNoOptions, true},
    {u"1 Email Option", kCommandEmailOptions, false},
    {u"1 Options", kCommandNoOptions, true},
};

void initialise(platform::Window window) {
    commonDialogSetup(window);
    mainMenuBar = platform::createMenuBar(window, programInstance, kMainMenuBar, 0);
    platform::Window types = platform::dialogItem(window, kTypeList);
    for (int i = 0; i < kItemTypeCount; ++i) platform::comboInsert(types, i, itemTypeTexts[i]);
    addResultColumns(window);
    pimLogon();  // the window opens whether or not the store is there
    platform::bringToForeground(window);
}

void destroyed() {
    pimLogoff();
    mainMenuBar = nullptr;
}

bool command(platform::Window window, int id) {
    switch (id) {
    case kCommandGo: runSearch(window); return true;
    case kCommandFileOptions: openFileOptions(window); return true;
    case kCommandTaskOptions: openTaskOptions(window); return true;
    case kCommandAppointmentOptions: openAppointmentOptions(window); return true;
    case kCommandContactOptions: openContactOptions(window); return true;
    case kCommandEmailOptions: openEmailOptions(window); return true;
    case kCommandDefaultOptions: confirmReset(window); return true;
    case kCommandAbout: showAboutBox(window); return true;
    case kCommandUserManual: openUserManual(); return true;
    case kCommandOk: platform::endDialog(window, 1); return true;
    default: return false;
    }
}

}  // namespace

void updateOptionsItem(platform::Window window) {
    const int selected = platform::comboSelected(platform::dialogItem(window, kTypeList));
    if (selected < 0 || selected >= kItemTypeCount) return;
    const OptionsItem& item = optionsItems[selected];
    platform::Menu popup = platform::menuBarPopup(mainMenuBar, kCommandUserManual);
    platform::removeMenuItem(popup, optionsCommand);
    platform::insertMenuItem(popup, 0, item.command, item.text, item.greyed);
    currentType = static_cast<ItemType>(selected);
    optionsCommand = item.command;
}

bool mainWindowProcedure(platform::Window window, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise: initialise(window); return true;
    case DialogEventKind::SizeChanged: applyCurrentLayout(window, kMainWindowLayouts); return true;
    case DialogEventKind::Command: return command(window, event.id);
    case DialogEventKind::Notification:
        if (event.id == kTypeList) {
            updateOptionsItem(window);
            return true;
        }
        if (event.id == kResultList && event.code == platform::kNotifyClick) {
            openResult(window);
            return true;
        }
        return false;
    case DialogEventKind::Destroyed: destroyed(); return true;
    }
    return false;
}

}  // namespace quarrix
