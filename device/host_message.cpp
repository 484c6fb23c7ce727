#include "device/host_message.h"

#include <array>

#include "device/host_text.h"
#include "platform/shell.h"

namespace device {

namespace {

// The host's own box: no layout of the program's, so it takes no number of theirs.
constexpr int kMessageBoxLayout = 0;
constexpr int kMessageTextId = 100;
constexpr int kCommandOk = 1;

bool messageBoxProcedure(platform::Window box, const platform::DialogEvent& event) {
    switch (event.kind) {
    case platform::DialogEventKind::Initialise:
        platform::fullScreenSetup(box, platform::kShellOkButton | platform::kShellFullScreen);
        return true;
    case platform::DialogEventKind::Command:
        if (event.id != kCommandOk) return false;
        platform::endDialog(box, kCommandOk);
        return true;
    default: return false;
    }
}

}  // namespace

void showHostMessage(platform::Window owner, const std::string& text) {
    if (owner == nullptr) return;
    // The box's template points at the text while the box is open.
    const std::u16string shown = toUtf16(text);
    const std::array<platform::ControlTemplate, 1> controls = {platform::ControlTemplate{
        platform::ControlKind::Static, kMessageTextId, shown.c_str(), platform::kStaticLeft, 0, 4, 4, 129, 150}};
    const platform::DialogTemplate box{kMessageBoxLayout, u"Quarrix", 140, 160, controls};
    const platform::ResourceModule module{std::span(&box, 1), {}};
    platform::showDialog(&module, kMessageBoxLayout, owner, messageBoxProcedure);
}

}  // namespace device
