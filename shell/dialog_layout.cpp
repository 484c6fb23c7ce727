/*
 * Opens dialogs in the layout that fits the screen and rearranges them when its shape changes.
 * Both paths choose the number through layoutForCurrentMode, and applyLayout matches the
 * template's entries to the live controls by id. programInstance must be set first, as dialogs and
 * templates are loaded from it.
 */
#include "shell/dialog_layout.h"

#include "platform/owners.h"
#include "platform/shell.h"
#include "shell/display_mode.h"

namespace quarrix {

platform::Instance programInstance = nullptr;

intptr_t openDialog(const LayoutNumbers& layouts, platform::Window parent, platform::DialogProcedure procedure) {
    return platform::showDialog(programInstance, layoutForCurrentMode(layouts), parent, procedure);
}

void commonDialogSetup(platform::Window dialog) {
    platform::fullScreenSetup(dialog, platform::kShellOkButton | platform::kShellFullScreen |
                                          platform::kShellLowerInputPanel);
}

namespace {

void refresh(platform::Window control, const platform::ControlTemplate& entry) {
    using platform::ControlKind;
    if (entry.kind == ControlKind::Static) platform::setControlStyle(control, entry.style, entry.exStyle);
    if (entry.kind == ControlKind::ComboBox) {
        // Selecting the entry again makes the moved box show it.
        const int selected = platform::comboSelected(control);
        // A negative index means nothing is selected, and then the box is left alone.
        if (selected >= 0) platform::comboSelect(control, selected);
    }
}

}  // namespace

void applyLayout(platform::Window dialog, int layout) {
    const platform::DialogTemplate* entry = platform::loadDialogTemplate(programInstance, layout);
    if (entry == nullptr) return;
    {
        // The inner block ends the batch's life, and so applies the moves, before the layout
        // number is recorded.
        const platform::MoveBatchOwner batch(platform::beginMoves(static_cast<int>(entry->controls.size())));
        if (batch == nullptr) return;
        for (const auto& control : entry->controls) {
            platform::Window item = platform::dialogItem(dialog, control.id);
            // An entry without a matching control is skipped and the rest still move.
            if (item == nullptr) continue;
            // Sizes become corners, 10, 19, 103, 25 giving 10, 19, 113, 44, which mapDialogRect
            // turns from dialog units into pixels.
            platform::Rect rect{control.x, control.y, control.x + control.width, control.y + control.height};
            if (!platform::mapDialogRect(dialog, rect)) continue;
            platform::addMove(batch.get(), item, rect);
            refresh(item, control);
        }
    }  // the moves are applied here
    platform::setDialogLayoutNumber(dialog, layout);
}

void applyCurrentLayout(platform::Window dialog, const LayoutNumbers& layouts) {
    applyLayout(dialog, layoutForCurrentMode(layouts));
}

}  // namespace quarrix
