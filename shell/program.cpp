#include "shell/program.h"

#include "shell/dialog_layout.h"
#include "shell/main_window.h"

namespace quarrix {

int startProgram(platform::Instance instance) {
    programInstance = instance;
    return static_cast<int>(openDialog(kMainWindowLayouts, nullptr, mainWindowProcedure));
}

}  // namespace quarrix
