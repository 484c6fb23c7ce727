// The look of the emulated device: its font and the shell's bars.
#pragma once

class QApplication;

namespace platform::qt {

void applyLook(QApplication& application);

}  // namespace platform::qt
