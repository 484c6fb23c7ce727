// "4 About": a full-screen box of fixed texts with the single soft key "Done".
#include "platform/shell.h"
#include "resources/resource_ids.h"
#include "shell/dialog_layout.h"
#include "shell/menu_dialogs.h"

namespace quarrix {

namespace {

// As in a Windows dialog procedure, true means the event was dealt with and false leaves it to the
// default handling.
bool aboutBoxProcedure(platform::Window box, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise:
        commonDialogSetup(box);
        platform::createMenuBar(box, programInstance, kDoneMenuBar, platform::kMenuBarFromMenu);
        return true;
    case DialogEventKind::SizeChanged:
        // The screen may have changed shape, so the mode is read again here.
        applyCurrentLayout(box, kAboutBoxLayouts);
        return true;
    case DialogEventKind::Command:
        // The title bar's OK and the soft key both close the box; other commands are declined.
        if (event.id != kCommandOk && event.id != kCommandDone) return false;
        platform::endDialog(box, event.id);
        return true;
    default:
        return false;
    }
}

}  // namespace

// The result, the id of the closing command, is dropped.
void showAboutBox(platform::Window owner) { openDialog(kAboutBoxLayouts, owner, aboutBoxProcedure); }

}  // namespace quarrix
