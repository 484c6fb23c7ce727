#include "shell/program.h"

#include "mail/message_hits.h"
#include "shell/dialog_layout.h"
#include "shell/main_window.h"

namespace quarrix {

int startProgram(platform::Instance instance) {
    programInstance = instance;
    const intptr_t result = openDialog(kMainWindowLayouts, nullptr, mainWindowProcedure);
    // The message objects the listed hits keep open go back before the device unmounts the
    // stores they belong to.
    releaseMessageHits();
    return static_cast<int>(result);
}

}  // namespace quarrix
