/*
 * Compares the screen's width and height to name its shape, and picks the matching one of a
 * dialog's three layout numbers.
 */
#include "shell/display_mode.h"

#include "platform/screen.h"

namespace quarrix {

DisplayMode currentDisplayMode() {
    const int width = platform::screenWidth();
    const int height = platform::screenHeight();
    if (height > width) return DisplayMode::Portrait;
    if (width > height) return DisplayMode::Landscape;
    // Only equal sides, such as 240 by 240, get here.
    return DisplayMode::Square;
}

int layoutForCurrentMode(const LayoutNumbers& layouts) {
    switch (currentDisplayMode()) {
    case DisplayMode::Portrait: return layouts.portrait;
    case DisplayMode::Landscape: return layouts.landscape;
    case DisplayMode::Square: break;
    }
    return layouts.square;
}

}  // namespace quarrix
