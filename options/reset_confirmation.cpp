// "2 Default options": a confirmation; "YES" or the title bar's OK restores the defaults.
#include "core/search_options.h"
#include "platform/shell.h"
#include "resources/resource_ids.h"
#include "shell/dialog_layout.h"
#include "shell/menu_dialogs.h"

namespace quarrix {

namespace {

// Handles the events of the yes/no question. The options stay untouched until a command confirms,
// so merely opening or resizing the dialog changes nothing.
bool resetConfirmationProcedure(platform::Window dialog, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise:
        commonDialogSetup(dialog);
        platform::createMenuBar(dialog, programInstance, kYesNoMenuBar, platform::kMenuBarFromMenu);
        return true;
    case DialogEventKind::SizeChanged:
        applyCurrentLayout(dialog, kResetConfirmationLayouts);
        return true;
    case DialogEventKind::Command:
        if (event.id == kCommandYes || event.id == kCommandOk) {
            // The defaults are restored before the dialog ends, so code that runs after the
            // closing already finds them.
            resetOptions();
            platform::endDialog(dialog, event.id);
            return true;
        }
        // "No" closes the dialog without touching the options.
        if (event.id == kCommandNo) {
            platform::endDialog(dialog, event.id);
            return true;
        }
        return true;  // every other command is ignored
    default:
        return false;
    }
}

}  // namespace

// Returns nothing, so a caller that needs the outcome has to look at searchOptions.
void confirmReset(platform::Window owner) { openDialog(kResetConfirmationLayouts, owner, resetConfirmationProcedure); }

}  // namespace quarrix
