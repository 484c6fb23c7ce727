// The emulated screen and how open dialogs are run.
#pragma once

#include "platform/qt/host.h"

class QWidget;

namespace platform::qt {

struct ScreenState {
    int width = 240;
    int height = 320;
    QWidget* screen = nullptr;
    host::ModalDriver* driver = nullptr;
};

ScreenState& screenState();

}  // namespace platform::qt
