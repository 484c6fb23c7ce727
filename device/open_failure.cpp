#include "device/open_failure.h"

#include <array>
#include <cstdio>

#include "device/host_text.h"
#include "platform/qt/host.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace device {

namespace {

// The host's own box: no layout of the program's, so it takes no number of theirs.
constexpr int kMessageBoxLayout = 0;
constexpr int kMessageTextId = 100;
constexpr int kCommandOk = 1;

std::u16string messageText;

std::array<platform::ControlTemplate, 1> messageControls() {
    return {platform::ControlTemplate{platform::ControlKind::Static, kMessageTextId, messageText.c_str(),
                                      platform::kStaticLeft, 0, 4, 4, 129, 150}};
}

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

void reportOpenFailure(const std::string& hostFile, const std::string& reason) {
    std::fprintf(stderr, "quarrix: cannot open %s: %s\n", escaped(hostFile).c_str(),
                 escaped(reason).c_str());
    std::fflush(stderr);
    const platform::Window owner = platform::host::topDialog();
    if (owner == nullptr) return;
    messageText = toUtf16("Cannot open " + hostFile + "\n\n" + reason);
    const auto controls = messageControls();
    const platform::DialogTemplate box{kMessageBoxLayout, u"Quarrix", 140, 160, controls};
    const platform::ResourceModule module{std::span(&box, 1), {}};
    platform::showDialog(&module, kMessageBoxLayout, owner, messageBoxProcedure);
}

}  // namespace device
