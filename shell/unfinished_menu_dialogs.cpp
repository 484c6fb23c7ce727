// UNFINISHED: the option dialogs, the reset confirmation, the About box, the user manual
// and opening a result get their real procedures elsewhere. Until then each dialog opens
// from its layout with its menu bar and closes on OK or its soft key, changing nothing.
#include "platform/shell.h"
#include "resources/resource_ids.h"
#include "shell/dialog_layout.h"
#include "shell/menu_dialogs.h"

namespace quarrix {

namespace {

template <const LayoutNumbers& layouts, int menuBar, int... closingCommands>
bool closingProcedure(platform::Window dialog, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise:
        commonDialogSetup(dialog);
        platform::createMenuBar(dialog, programInstance, menuBar, platform::kMenuBarFromMenu);
        return true;
    case DialogEventKind::SizeChanged:
        applyCurrentLayout(dialog, layouts);
        return true;
    case DialogEventKind::Command:
        if (((event.id == closingCommands) || ...)) {
            platform::endDialog(dialog, event.id);
            return true;
        }
        return false;
    default:
        return false;
    }
}

template <const LayoutNumbers& layouts>
void openOptionsDialog(platform::Window owner) {
    openDialog(layouts, owner, closingProcedure<layouts, kDoneMenuBar, kCommandOk, kCommandDone>);
}

}  // namespace

void openFileOptions(platform::Window owner) { openOptionsDialog<kFileOptionsLayouts>(owner); }
void openTaskOptions(platform::Window owner) { openOptionsDialog<kTaskOptionsLayouts>(owner); }
void openAppointmentOptions(platform::Window owner) { openOptionsDialog<kAppointmentOptionsLayouts>(owner); }
void openContactOptions(platform::Window owner) { openOptionsDialog<kContactOptionsLayouts>(owner); }
void openEmailOptions(platform::Window owner) { openOptionsDialog<kEmailOptionsLayouts>(owner); }

void confirmReset(platform::Window owner) {
    openDialog(kResetConfirmationLayouts, owner,
               closingProcedure<kResetConfirmationLayouts, kYesNoMenuBar, kCommandOk, kCommandYes, kCommandNo>);
}

void showAboutBox(platform::Window owner) { openOptionsDialog<kAboutBoxLayouts>(owner); }

void openUserManual() {}

void openResult(platform::Window) {}

}  // namespace quarrix
