#include "shell/dialog_layout.h"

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

bool textIsResourceNumber(const platform::ControlTemplate& entry) { return entry.text == nullptr; }

// A static or button whose text is a resource number shows that icon or bitmap.
void refreshImage(platform::Window control, const platform::ControlTemplate& entry) {
    using namespace platform;
    ImageKind kind;
    if ((entry.style & kStaticIcon) == kStaticIcon) kind = ImageKind::Icon;
    else if ((entry.style & kStaticBitmap) == kStaticBitmap) kind = ImageKind::Bitmap;
    else return;
    Image replaced = setControlImage(control, kind, loadImage(programInstance, kind, entry.resourceNumber));
    if (replaced != nullptr) destroyImage(replaced);
}

void refresh(platform::Window control, const platform::ControlTemplate& entry) {
    using platform::ControlKind;
    if (entry.kind == ControlKind::Static) platform::setControlStyle(control, entry.style, entry.exStyle);
    if ((entry.kind == ControlKind::Static || entry.kind == ControlKind::Button) && textIsResourceNumber(entry))
        refreshImage(control, entry);
    if (entry.kind == ControlKind::ComboBox) {
        // Selecting the entry again makes the moved box show it.
        const int selected = platform::comboSelected(control);
        if (selected >= 0) platform::comboSelect(control, selected);
    }
}

}  // namespace

void applyLayout(platform::Window dialog, int layout) {
    const platform::DialogTemplate* entry = platform::loadDialogTemplate(programInstance, layout);
    if (entry == nullptr) return;
    platform::MoveBatch batch = platform::beginMoves(static_cast<int>(entry->controls.size()));
    if (batch == nullptr) return;
    for (const auto& control : entry->controls) {
        platform::Window item = platform::dialogItem(dialog, control.id);
        if (item == nullptr) continue;
        platform::Rect rect{control.x, control.y, control.x + control.width, control.y + control.height};
        if (!platform::mapDialogRect(dialog, rect)) continue;
        platform::addMove(batch, item, rect);
        refresh(item, control);
    }
    platform::applyMoves(batch);
    platform::setDialogLayoutNumber(dialog, layout);
}

void applyCurrentLayout(platform::Window dialog, const LayoutNumbers& layouts) {
    applyLayout(dialog, layoutForCurrentMode(layouts));
}

}  // namespace quarrix
