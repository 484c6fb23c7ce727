// The emulated screen and how open dialogs are run.
#pragma once

#include <functional>

#include "platform/qt/host.h"

class QWidget;

namespace platform::qt {

struct ScreenState {
    int width = 240;
    int height = 320;
    QWidget* screen = nullptr;
    host::ModalDriver* driver = nullptr;
    std::function<void(Window)> firstDialogNotice;  // called once, then emptied
};

ScreenState& screenState();

}  // namespace platform::qt
